#pragma once
// The upgrade of a database folder whose tables live on a server (see Upgrade.h for the files): in one
// transaction under the maintenance lock of every table, each table whose layout is older, or that lacks
// a field, a key column or an index of its definition, or whose texts do not compare as bytes, gets its
// steps' SQL, the columns it lacks, its texts compared as bytes, its keys written afresh and the indexes
// of its definition, and its layout in the register raised; the server's key function is made anew, and
// the group of clerks granted its rights on every table (also when every table is current). The records
// keep their numbers and values; on any failure the transaction is rolled back and the server is as it was.

#include "Upgrade.h"

namespace pg {

upgrade::Result upgrade(const QString& conninfo, const QList<TableDef>& tables,
                        const QList<LayoutStep>& steps,
                        const std::function<void(const QString& fileName)>& afterTable);

} // namespace pg
