#pragma once
// The check of a database folder whose tables live on a server: every table in the register, of the
// definition's layout, with the declared fields, and every key the client wrote agreeing with the value
// it keys (a key written by another program, or damaged, would put the record out of its place in every
// index move), and the group of clerks holding its rights on it. It only reads; copies of the program may
// work beside it.

#include "FolderCheck.h"

namespace pg {

QList<foldercheck::TableReport> check(const QString& conninfo, const QList<TableDef>& tables);

} // namespace pg
