#include "Durability.h"

#include "Sqlite.h"

namespace sqlite {

QString durableSynchronous(const QString& journalMode) {
    return journalMode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0 ? QStringLiteral("FULL")
                                                                               : QStringLiteral("EXTRA");
}

void makeDurable(Connection& connection, const QString& schema) {
    Statement mode(connection, QStringLiteral("PRAGMA %1.journal_mode").arg(schema));
    const QString journal = mode.step() ? mode.column(0).toString() : QString();
    connection.exec(QStringLiteral("PRAGMA %1.synchronous = %2").arg(schema, durableSynchronous(journal)));
}

} // namespace sqlite
