#pragma once
// The database folder as a whole: making a new empty one, copying one to a database server, taking a
// backup of one.

#include "FolderBackup.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace basefolder {

// Table files of ours already in the folder (names as found).
QStringList existingTables(const QString& folder);
// Makes the eight empty tables in a new or empty folder; refuses a folder that holds any of them. In a
// folder whose server.conf names a database server, makes them on that server, in one transaction,
// refused when the server holds any of them. Throws DbError; on failure nothing it made is left behind.
// The table files are made whole or not at all, also across a power cut (build).
void create(const QString& folder);
// Makes the eight empty table files in a hidden folder beside `folder`, lets `fill` fill them there (it
// gets that folder), and moves them into place whole (WholeFolder.h); refuses a folder that holds any
// table. `purpose` names the hidden folder (".NAME.<purpose>-XXXXXX").
void build(const QString& folder, const QString& purpose, const std::function<void(const QString&)>& fill);

using Copied = folderbackup::Copied;
// Copies every table of the folder `from` (table files) to the database server named by the server.conf
// of the folder `to`, in one transaction: the server gets all of them or nothing, and refuses when it
// already holds any. Record numbers are kept, and no number a table file has given is given again.
QList<Copied> copyToServer(const QString& from, const QString& to);

// A consistent copy of every table of the folder into `destination` as table files that the program
// opens as they are, while copies of the program work on the folder: of table files, each table as it
// stood between two saves (folderbackup::run); of a server, every table as it stood at one moment (one
// snapshot of the server), with the record numbers and each table's next number kept. The destination
// is made when missing and must hold none of the tables; on failure it is left as it was (a move into a
// folder of other files cut off part-way is finished by the next run, WholeFolder.h).
QList<Copied> backup(const QString& folder, const QString& destination);

// Puts the backup `backup` (a folder of table files, as backup writes one) back into the folder: its
// table files, or the tables on the server its server.conf names (the same database, the group of clerks
// and its grants kept). All tables or none, under the maintenance lock of every table, refused while any
// copy has the base open (naming who has); the old tables are kept until every new one is in. A folder
// or server without tables gets them as a backup or a copy would make them. Throws DbError; the base is
// then as it was. `afterTable` is called after each table has been put in place (on the server: filled in
// the transaction).
QList<Copied> restore(const QString& backup, const QString& folder,
                      const std::function<void(const QString& fileName)>& afterTable = {});

} // namespace basefolder
