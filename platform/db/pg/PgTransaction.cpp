#include "PgTransaction.h"

#include "PgConnection.h"
#include "PgError.h"

namespace pg {

Transaction::Transaction(Connection& connection, Kind kind)
    : connection_(connection) {
    connection_.exec(kind == Kind::Snapshot
                         ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY")
                         : QStringLiteral("BEGIN"));
    ++connection_.transactions_;
}

Transaction::~Transaction() {
    --connection_.transactions_;
    // Called while an exception may be on its way: a failed rollback (the link is gone) must not throw;
    // the server rolls back on its own when the session ends.
    if (open_) connection_.execQuietly("ROLLBACK");
}

void Transaction::commit() {
    open_ = false;
    // After a failed statement the server answers COMMIT with a rollback, not with an error.
    if (connection_.exec(QStringLiteral("COMMIT")).command() != u"COMMIT") {
        throw ServerError(QStringLiteral("Сервер базы данных %1 отменил изменения: в них была ошибка.")
                              .arg(connection_.serverName()),
                          QStringLiteral("25P02"));
    }
}

} // namespace pg
