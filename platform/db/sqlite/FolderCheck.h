#pragma once
// The check of a database folder for its administrator: the engine's integrity check of every table file
// with the key collation, then the program's own checks against the definitions: the layout version, the
// declared fields, the uniqueness of the primary key and every index with its columns. It writes nothing
// of its own (a save cut off by a crash the engine rolls back, as any copy would), and copies of the
// program may work beside it. A folder whose tables live on a server is checked there (PgCheck.h).

#include "TableDef.h"

namespace foldercheck {

struct TableReport {
    QString fileName;
    qint64 records = -1;  // -1 when they could not be counted
    QStringList problems; // empty when the table is sound
    QStringList details;  // the engine's own lines behind a damaged table, for a specialist
};

QList<TableReport> run(const QString& folder, const QList<TableDef>& tables);

} // namespace foldercheck
