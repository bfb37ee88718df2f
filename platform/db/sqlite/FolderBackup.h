#pragma once
// A consistent copy of every table file of a folder, taken through the engine's online backup while
// copies of the program work on it: each table is copied as one snapshot between two saves, and the
// destination is never half made, also across a power cut: the copies are made in a hidden folder beside
// it, synced, and that folder takes the destination's place in one rename (WholeFolder.h).

#include "TableDef.h"

namespace folderbackup {

struct Copied {
    QString fileName;
    qint64 records = 0;
    QStringList changed = {}; // records whose text was changed on the way (BulkLoad::changed)
};

// `destination` is made when missing and must not hold any of the tables already. Throws DbError;
// on failure the destination is left as it was.
QList<Copied> run(const QString& folder, const QString& destination, const QList<TableDef>& tables);

} // namespace folderbackup
