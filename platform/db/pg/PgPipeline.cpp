#include "PgPipeline.h"

#include "PgConnection.h"
#include "PgError.h"
#include "PgStatement.h"
#include "Waiting.h"

#include <libpq-fe.h>
#include <optional>

namespace pg {

Pipeline::Pipeline(Connection& connection)
    : connection_(connection) {
    if (!PQenterPipelineMode(connection_.handle())) throw statementError(connection_.handle(), nullptr);
    open_ = true;
}

Pipeline::~Pipeline() {
    finish();
}

void Pipeline::queued(int ok) {
    ++statements_;
    if (!ok) unsent_ = true;
}

void Pipeline::add(const QString& sql, const Params& params) {
    queued(connection_.send(sql, params));
}

void Pipeline::add(Statement& statement, const Params& params) {
    queued(statement.send(params));
}

void Pipeline::finish() noexcept {
    if (!open_) return;
    open_ = false;
    // A link lost in the middle leaves libpq's pipeline to the connection made anew.
    if (PQstatus(connection_.handle()) == CONNECTION_OK) PQexitPipelineMode(connection_.handle());
}

std::vector<Result> Pipeline::run() {
    pg_conn* conn = connection_.handle();
    connection_.countRoundTrip();
    if (unsent_ || !PQpipelineSync(conn)) {
        const ServerError error = statementError(conn, nullptr);
        finish();
        throw error;
    }
    if (!connection_.answeredWithin(int(waiting::moment.count()))) waiting::tell();
    std::vector<Result> results;
    std::optional<ServerError> failed;
    for (int i = 0; i < statements_ && PQstatus(conn) != CONNECTION_BAD; ++i) {
        // Each statement's answer ends with a null result.
        Result last;
        while (pg_result* r = PQgetResult(conn)) {
            last = Result(r);
            if (PQstatus(conn) == CONNECTION_BAD) break;
        }
        const ExecStatusType status = PQresultStatus(last.handle());
        if (!failed && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            failed = statementError(conn, last.handle());
        results.push_back(std::move(last));
    }
    // The end of the batch, told by a result of its own.
    while (PQstatus(conn) != CONNECTION_BAD) {
        pg_result* r = PQgetResult(conn);
        if (!r) break;
        const bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (end) break;
    }
    if (!failed && PQstatus(conn) == CONNECTION_BAD) failed = statementError(conn, nullptr);
    finish();
    if (failed) throw *failed;
    return results;
}

} // namespace pg
