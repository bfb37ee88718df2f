#pragma once
// A backup put back into a folder of table files, all tables or none. The backup is checked as the
// program would open it, its tables copied into a hidden folder beside the base; under the maintenance lock
// of every table (refused while any copy has one open) the old tables are kept in the folder's copy folder,
// the new ones renamed into place, and the copies dropped only when every table is in. A run cut short leaves
// the copy folder: the program refuses the folder until `vedomir-base upgrade` puts the old tables back.

#include "FolderBackup.h"

#include <functional>

namespace folderrestore {

// `backup` is a folder of table files (as `vedomir-base backup` writes one); `folder` the base, which
// may hold no tables yet (then the backup is copied there as by a backup). Throws DbError; then the base
// is as it was. `afterTable` is called after each table has been put in place.
QList<folderbackup::Copied> run(const QString& backup, const QString& folder, const QList<TableDef>& tables,
                                const std::function<void(const QString& fileName)>& afterTable = {});

// Refuses (DbError naming it) a backup that the program would not open: a table missing, damaged or of
// an earlier layout.
void checkBackup(const QString& backup, const QList<TableDef>& tables);

} // namespace folderrestore
