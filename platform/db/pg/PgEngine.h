#pragma once
// The database server as the engine of a folder whose server.conf names it: one connection for the copy
// of the program, every table reached through it. Record locks and the maintenance lock are the
// session's advisory locks, which the server frees when the connection ends, killed copy or not.

#include "Engine.h"
#include "PgError.h"
#include "PgSchema.h"

#include <QSet>
#include <map>
#include <memory>
#include <optional>

namespace pg {

class Connection;
class Statement;

class PgEngine : public Engine {
public:
    // Connects; throws DbError in Russian naming the server when it cannot.
    explicit PgEngine(const QString& conninfo);
    ~PgEngine() override;

    Connection& connection() { return *connection_; }
    // Before an operation: a link lost since the last one is made anew, with the session's settings and
    // the shared locks of the open tables (the generation then grows: every prepared statement is gone);
    // a wait limit changed since (waiting::setLimit) is given to the session. Throws ServerError when the
    // server is still out of reach.
    void revive();
    int generation() const { return generation_; }
    // The session's prepared statement of a text (null until prepared), kept for every cursor that runs
    // it until the session ends.
    std::unique_ptr<Statement>& statement(const QString& sql);
    // Forgets a statement whose preparation failed.
    void forgetStatement(const QString& sql);
    // The table's number in the register of the server's tables (the first key of its locks); checks
    // that the table is there, of the definition's layout, with the declared fields, and that no copy
    // holds it for maintenance. Throws DbError otherwise.
    qint32 attach(const TableDef& def);

    std::unique_ptr<TableEngine> openTable(const TableDef& def) override;
    void reach(const TableDef& def) override { attach(def); }
    std::unique_ptr<QueryEngine> prepareQuery(const QString& sql) override;
    QStringList plan(const QString& sql) override;
    std::unique_ptr<BulkEngine> bulkLoad(const TableDef& def) override;
    qint64 nextNumber(const TableDef& def) override;
    bool inTransaction() const override;
    std::optional<qint64> changeMark(const TableDef& def) override;

private:
    // The table's number, checked against the catalogue as attach() says (the catalogue read once for
    // every table, and again where it does not show the table as the definition has it).
    qint32 checked(const TableDef& def);
    void check(const TableDef& def, const schema::Catalogued* found);
    // Throws the refusal of a table whose shared lock another session's exclusive one excludes.
    [[noreturn]] void refuseInMaintenance(const TableDef& def);
    void keepWaitLimit();
    // Throws the message naming the base tool's run that holds the database, when one does.
    void refuseWhileMaintained();

    std::unique_ptr<Connection> connection_;
    int lockTimeout_ = -1;               // the session's lock_timeout in milliseconds
    std::map<QString, qint32> attached_; // table number by file name in lower case
    std::optional<std::map<QString, schema::Catalogued>> catalogue_; // of this session
    int generation_ = 0;
    std::map<QString, std::unique_ptr<Statement>> statements_; // of this session, by text
    // The kept tables that send change notices, as found when the session began to listen for them, and
    // the notices of each table come since.
    int listening_ = -1; // the generation of the session that listens
    QSet<QString> notifying_;
    std::map<QString, qint64> told_;
};

// How a failure of the server is told above the seam.
EngineFailure failure(const ServerError& error);

// Runs f, a failure of the server thrown as the engine's failure.
template <class F> auto guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const ServerError& e) {
        throw failure(e);
    }
}

} // namespace pg
