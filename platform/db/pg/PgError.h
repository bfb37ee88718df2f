#pragma once
// A failure reported by the database server: the user's text in Russian naming the server, and the
// server's SQLSTATE code by which the layer above tells a busy server, a broken key rule or a lost link.

#include "DbError.h"

struct pg_conn;
struct pg_result;

namespace pg {

class ServerError : public DbError {
public:
    ServerError(const QString& message, const QString& sqlState);
    // Five characters ("23505"), or empty when the link failed before the server answered.
    const QString& sqlState() const { return sqlState_; }
    // The server's lock wait ran out, a deadlock was broken, or a statement timed out.
    bool isBusy() const;
    bool isLinkLost() const { return sqlState_.startsWith(u"08"); }

private:
    QString sqlState_;
};

// "«host:port», база «name»": how messages name the server a connection is (or was to be) made to.
QString serverName(const pg_conn* conn);
// The error of a failed statement on `conn`; `result` may be null when libpq could not send it.
ServerError statementError(const pg_conn* conn, const pg_result* result);

} // namespace pg
