#include "PgStatement.h"

#include "PgConnection.h"
#include "PgError.h"
#include "PgPipeline.h"

#include <libpq-fe.h>

#include <utility>

namespace pg {

namespace {

int sendPrepare(Connection& connection, const QByteArray& name, const QString& sql,
                const std::vector<Type>& types) {
    std::vector<Oid> oids;
    for (Type t : types)
        oids.push_back(Oid(t));
    return PQsendPrepare(connection.handle(), name.constData(), sql.toUtf8().constData(), int(oids.size()),
                         oids.data());
}

} // namespace

Statement::Statement(Connection& connection, const QString& name, const QString& sql,
                     const std::vector<Type>& types)
    : connection_(&connection)
    , name_(name.toUtf8())
    , session_(connection.session()) {
    connection.answer(sendPrepare(connection, name_, sql, types));
}

Statement::Statement(Connection& connection, const QString& name, const QString& sql,
                     const std::vector<Type>& types, Pipeline& batch)
    : connection_(&connection)
    , name_(name.toUtf8())
    , session_(connection.session()) {
    batch.queued(sendPrepare(connection, name_, sql, types));
}

Statement::Statement(Statement&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr))
    , name_(std::move(other.name_))
    , session_(other.session_) {}

Statement::~Statement() {
    // A statement of a session that ended went with it: a new session of the connection has never heard
    // of it (and the server would log every such DEALLOCATE as an error).
    if (!connection_ || name_.isEmpty() || PQstatus(connection_->handle()) != CONNECTION_OK ||
        connection_->session() != session_)
        return;
    // Inside a failed transaction the server refuses even this; the statement then ends with the session.
    connection_->execQuietly("DEALLOCATE \"" + name_ + '"');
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

int Statement::sendDescribe() {
    return PQsendDescribePrepared(connection_->handle(), name_.constData());
}

} // namespace pg
