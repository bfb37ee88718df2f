/*
 * Sets a schema's `synchronous` from two things found at the moment of the call: its journal mode
 * and whether its folder can sync.
 */
#include "Durability.h"

#include "FileSystem.h"
#include "Sqlite.h"

namespace sqlite {

QString durableSynchronous(const QString& journalMode, bool folderSyncs) {
    // Every mode but WAL, an empty answer included, is treated as a rollback journal.
    const bool wal = journalMode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    return wal || !folderSyncs ? QStringLiteral("FULL") : QStringLiteral("EXTRA");
}

void makeDurable(Connection& connection, const QString& folder, const QString& schema) {
    Statement mode(connection, QStringLiteral("PRAGMA %1.journal_mode").arg(schema));
    const QString journal = mode.step() ? mode.column(0).toString() : QString();
    const bool folderSyncs = os::syncFolder(folder).isEmpty();
    connection.exec(
        QStringLiteral("PRAGMA %1.synchronous = %2").arg(schema, durableSynchronous(journal, folderSyncs)));
}

} // namespace sqlite
