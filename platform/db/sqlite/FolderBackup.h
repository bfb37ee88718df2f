#pragma once
// A consistent copy of every table file of a folder, taken through the engine's online backup while
// copies of the program work on it: each table is copied as one snapshot between two saves, and the
// destination never holds a half-written table (the copies are made under temporary names and renamed
// only when every one is complete).

#include "TableDef.h"

namespace folderbackup {

struct Copied {
    QString fileName;
    qint64 records = 0;
};

// `destination` is made when missing and must not hold any of the tables already. Throws DbError;
// on failure the destination holds none of the copies, and one made for them is removed.
QList<Copied> run(const QString& folder, const QString& destination, const QList<TableDef>& tables);

} // namespace folderbackup
