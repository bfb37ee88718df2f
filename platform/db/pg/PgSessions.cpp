/*
 * Labels the current session on the server and lists the other sessions at work, one entry each;
 * the label one copy sets is what another reads back as its program.
 */
#include "PgSessions.h"

#include "PgConnection.h"

namespace pg::sessions {

// The false keeps the name for the whole session, not just the current transaction.
void name(Connection& connection, const QString& program) {
    connection.exec(QStringLiteral("SELECT set_config('application_name', $1, false)"),
                    Params().text(program));
}

// A session with twelve tables open has twelve matching locks, which GROUP BY folds into one row.
// An objsubid of 2 marks a two-key lock, so single-key locks stay out.
QList<CopyAtWork> working(Connection& connection) {
    // A table's lock is the advisory lock on two keys, the table's number and 0 (a record's has its
    // number as the second key, and is never held without the table's).
    const Result found = connection.exec(QStringLiteral(
        "SELECT a.pid, a.usename, coalesce(host(a.client_addr), ''), a.backend_start IS NULL, "
        "coalesce(to_char(a.backend_start AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), ''), "
        "a.application_name "
        "FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
        "WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2 AND l.objid = 0 "
        "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
        "AND a.pid <> pg_backend_pid() "
        "GROUP BY a.pid, a.usename, a.client_addr, a.backend_start, a.application_name "
        "ORDER BY a.backend_start NULLS LAST, a.pid"));
    QList<CopyAtWork> copies;
    for (int r = 0; r < found.rows(); ++r) {
        CopyAtWork copy;
        copy.process = found.integer(r, 0);
        copy.user = found.text(r, 1);
        copy.hidden = found.boolean(r, 3);
        copy.computer = found.text(r, 2);
        // An empty address means a local socket only when the start is visible.
        if (copy.computer.isEmpty() && !copy.hidden)
            copy.computer = QStringLiteral("этот же сервер (локальный сокет)");
        // The Z makes 09:00 read as UTC, so 12:00 at UTC+3; a hidden start gives an invalid date.
        copy.since = QDateTime::fromString(found.text(r, 4), Qt::ISODate).toLocalTime();
        copy.program = found.text(r, 5);
        if (copy.program.isEmpty()) copy.program = QStringLiteral("без имени программы");
        copies << copy;
    }
    return copies;
}

} // namespace pg::sessions
