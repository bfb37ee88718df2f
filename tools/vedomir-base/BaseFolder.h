#pragma once
// The database folder as a whole: making a new empty one.

#include <QString>
#include <QStringList>

namespace basefolder {

// Table files of ours already in the folder (names as found).
QStringList existingTables(const QString& folder);
// Makes the eight empty tables in a new or empty folder; refuses a folder that holds any of them. In a
// folder whose server.conf names a database server, makes them on that server, in one transaction,
// refused when the server holds any of them. Throws DbError; on failure nothing it made is left behind.
void create(const QString& folder);

} // namespace basefolder
