#pragma once
// Statements sent to the server together and answered together: one round trip for all of them (libpq's
// pipeline mode). The server runs them in order up to the end of the batch; after one fails it runs none
// of the rest, so a transaction begun in the batch is left failed, to be rolled back, and nothing later in
// the batch (an unlock after its commit, say) is done.

#include "PgParams.h"
#include "PgResult.h"

#include <vector>

namespace pg {

class Connection;
class Statement;

class Pipeline {
public:
    explicit Pipeline(Connection& connection);
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // A statement with $1, $2, ... bound to `params`, parsed at each run.
    void add(const QString& sql, const Params& params = {});
    void add(Statement& statement, const Params& params);
    // A step queued by libpq's own call (a preparation, say): what that call returned.
    void queued(int ok);
    // Sends the batch and waits for every answer; each statement's result in the order added. Throws the
    // ServerError of the first that failed once every answer is in (a statement the server has not
    // answered within waiting::moment is told through waiting's hook, as one alone is).
    std::vector<Result> run();
    // The steps added so far.
    int size() const { return statements_; }
    // The steps the server ran before one failed (all when none did), once run() has read the answers.
    int answered() const { return answered_; }

private:
    void finish() noexcept;

    Connection& connection_;
    int statements_ = 0;
    int answered_ = 0;
    bool unsent_ = false; // libpq could not queue a statement: the link is gone
    bool open_ = false;   // the connection is in pipeline mode
    bool ran_ = false;
};

} // namespace pg
