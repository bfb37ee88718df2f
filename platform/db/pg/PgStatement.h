#pragma once
// A statement prepared once on the server and run with new parameters each time: one round trip a run.

#include "PgParams.h"
#include "PgResult.h"

#include <functional>
#include <vector>

namespace pg {

class Connection;
class Pipeline;

class Statement {
public:
    Statement(Connection& connection, const QString& name, const QString& sql,
              const std::vector<Type>& types);
    // Prepared as a step of the batch: usable once the batch has run. Without a name, it is the session's
    // unnamed statement, which any statement sent with parameters replaces: one run at once, and never
    // deallocated.
    Statement(Connection& connection, const QString& name, const QString& sql, const std::vector<Type>& types,
              Pipeline& batch);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // `params` must match the types given at preparation, in number and order.
    Result exec(const Params& params);
    // The same, its rows handed to `row` one at a time as they arrive (each a result of one row), so
    // that a long answer is neither waited for whole nor held whole in memory. When `row` throws, the
    // statement is cancelled on the server and the exception goes on.
    void stream(const Params& params, const std::function<void(const Result& row)>& row);
    // Queues a run without waiting for its answer (what PQsendQueryPrepared returned): in a pipeline.
    int send(const Params& params);
    // Left to end with the session: never deallocated.
    void leave() { connection_ = nullptr; }
    // Queues the question of the statement's parameters and result columns, as the server planned them
    // (answered by a result without rows): in a pipeline.
    int sendDescribe();

private:
    Connection* connection_;
    QByteArray name_;
    int session_; // the connection's session the statement was prepared in
};

} // namespace pg
