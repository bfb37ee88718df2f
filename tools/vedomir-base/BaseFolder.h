#pragma once
// The database folder as a whole: making a new empty one, and copying one to a database server.

#include <QString>
#include <QStringList>

namespace basefolder {

// Table files of ours already in the folder (names as found).
QStringList existingTables(const QString& folder);
// Makes the eight empty tables in a new or empty folder; refuses a folder that holds any of them. In a
// folder whose server.conf names a database server, makes them on that server, in one transaction,
// refused when the server holds any of them. Throws DbError; on failure nothing it made is left behind.
void create(const QString& folder);

struct Copied {
    QString fileName;
    qint64 records = 0;
};
// Copies every table of the folder `from` (table files) to the database server named by the server.conf
// of the folder `to`, in one transaction: the server gets all of them or nothing, and refuses when it
// already holds any. Record numbers are kept, and no number a table file has given is given again.
QList<Copied> copyToServer(const QString& from, const QString& to);

} // namespace basefolder
