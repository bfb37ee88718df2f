#include "PgPipeline.h"

#include "PgConnection.h"
#include "PgError.h"
#include "PgStatement.h"
#include "Waiting.h"

#include <libpq-fe.h>

namespace pg {

Pipeline::Pipeline(Connection& connection)
    : connection_(connection) {
    if (!PQenterPipelineMode(connection_.handle())) throw statementError(connection_.handle(), nullptr);
    open_ = true;
}

Pipeline::~Pipeline() {
    // Steps queued are on their way to the server whatever happens: a batch left before run() (an
    // exception between two steps) is run all the same, so that the connection leaves pipeline mode and
    // its next statement is answered, the failures of the steps its owner rolls back or drops.
    if (open_ && !ran_ && statements_ > 0) {
        try {
            run();
        } catch (...) {
            // A destructor's: nothing to tell it to.
        }
    }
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
    ran_ = true;
    connection_.countRoundTrip();
    if (unsent_ || !PQpipelineSync(conn)) {
        const ServerError error = statementError(conn, nullptr);
        finish();
        throw error;
    }
    if (!connection_.answeredWithin(int(waiting::moment.count()))) waiting::tell();
    std::vector<Result> results;
    int failed = -1; // the first step that failed
    for (int i = 0; i < statements_ && PQstatus(conn) != CONNECTION_BAD; ++i) {
        // Each statement's answer ends with a null result.
        Result last;
        while (pg_result* r = PQgetResult(conn)) {
            last = Result(r);
            if (PQstatus(conn) == CONNECTION_BAD) break;
        }
        const ExecStatusType status = PQresultStatus(last.handle());
        if (failed < 0 && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) failed = i;
        if (failed < 0) ++answered_;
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
    // Worded once every answer is in: a session the server ended is told as the lost link it is only
    // once libpq has met the closed connection.
    if (failed >= 0 || PQstatus(conn) == CONNECTION_BAD) {
        const ServerError error =
            statementError(conn, failed >= 0 ? results[size_t(failed)].handle() : nullptr);
        finish();
        throw error;
    }
    finish();
    return results;
}

} // namespace pg
