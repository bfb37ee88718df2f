#include "PgStatement.h"

#include "PgConnection.h"
#include "PgError.h"

#include <libpq-fe.h>

#include <utility>

namespace pg {

Statement::Statement(Connection& connection, const QString& name, const QString& sql,
                     const std::vector<Type>& types)
    : connection_(&connection)
    , name_(name.toUtf8())
    , session_(connection.session()) {
    std::vector<Oid> oids;
    for (Type t : types)
        oids.push_back(Oid(t));
    connection.answer(PQsendPrepare(connection.handle(), name_.constData(), sql.toUtf8().constData(),
                                    int(oids.size()), oids.data()));
}

Statement::Statement(Statement&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr))
    , name_(std::move(other.name_))
    , session_(other.session_) {}

Statement::~Statement() {
    // A statement of a session that ended went with it: a new session of the connection has never heard
    // of it (and the server would log every such DEALLOCATE as an error).
    if (!connection_ || PQstatus(connection_->handle()) != CONNECTION_OK ||
        connection_->session() != session_)
        return;
    // Inside a failed transaction the server refuses even this; the statement then ends with the session.
    PQclear(PQexec(connection_->handle(), ("DEALLOCATE \"" + name_ + '"').constData()));
}

int Statement::send(const Params& params) {
    return PQsendQueryPrepared(connection_->handle(), name_.constData(), params.size(), params.values(),
                               params.lengths(), params.formats(), 0);
}

Result Statement::exec(const Params& params) {
    return connection_->answer(send(params));
}

void Statement::stream(const Params& params, const std::function<void(const Result& row)>& row) {
    connection_->answerRows(send(params), row);
}

Result Statement::describe() {
    return connection_->answer(PQsendDescribePrepared(connection_->handle(), name_.constData()));
}

} // namespace pg
