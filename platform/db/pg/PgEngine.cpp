#include "PgEngine.h"

#include "Log.h"
#include "PgChangeNotice.h"
#include "PgConnection.h"
#include "PgError.h"
#include "PgPipeline.h"
#include "PgSchema.h"
#include "PgSessions.h"
#include "PgStatement.h"
#include "PgTable.h"
#include "PgTransaction.h"
#include "ResultSpool.h"
#include "SortKey.h"
#include "SqlText.h"
#include "TableFile.h"
#include "TableSchema.h"
#include "Waiting.h"

namespace pg {

EngineFailure failure(const ServerError& error) {
    using Kind = EngineFailure::Kind;
    if (error.sqlState() == u"23505") return {Kind::KeyViolation, error.message()};
    if (error.isBusy()) return {Kind::Busy, error.message()};
    return {Kind::Other, error.message()};
}

namespace {

// A query text prepared as the session's unnamed statement and described in one round trip: it is run, if
// at all, right after (QueryReader), so nothing replaces it meanwhile, and nothing is left to deallocate.
class PgQuery : public QueryEngine {
public:
    PgQuery(Connection& c, const QString& sql)
        : text_(fromSqlite(sql)) {
        Pipeline batch(c);
        stmt_.emplace(c, QString(), text_.text, std::vector<Type>{}, batch);
        batch.queued(stmt_->sendDescribe());
        description_ = std::move(batch.run().back());
        values_.resize(text_.parameters.size());
    }
    int columnCount() const override { return description_.columns(); }
    QString columnName(int column) const override { return description_.columnName(column); }
    QStringList parameterNames() const override {
        QStringList names;
        for (const QString& p : text_.parameters)
            names << p.mid(1);
        return names;
    }
    void bind(int index, const QVariant& value) override {
        values_[index - 1] = value.isNull() ? QString() : value.toString();
    }
    void run(ResultSpool& rows, const QList<FieldDef>& types) override {
        Params params;
        for (const QString& v : values_)
            params.text(v);
        guarded([&] {
            stmt_->stream(params, [&](const Result& row) {
                rows.beginRow(int(types.size()));
                for (int i = 0; i < types.size(); ++i) {
                    if (row.isNull(0, i)) {
                        rows.addNull();
                    } else if (types[i].type == FieldType::AutoInc) {
                        rows.addInteger(row.integer(0, i));
                    } else {
                        const QByteArrayView text = row.utf8(0, i);
                        rows.addText(text.data(), text.size());
                    }
                }
                rows.endRow();
            });
            return 0;
        });
    }

private:
    SqlText text_;
    std::optional<Statement> stmt_;
    Result description_;
    std::vector<QString> values_;
};

class PgBulkLoad : public BulkEngine {
public:
    PgBulkLoad(PgEngine& engine, const TableDef& def)
        : c_(engine.connection())
        , def_(def)
        , row_(schema::rowInsert(def_, def_.storedFields())) {
        engine.attach(def_);
        guarded([&] {
            // A load inside a transaction already open (a copy of a whole folder) is part of it.
            if (!c_.inTransaction()) transaction_ = std::make_unique<Transaction>(c_);
            insert_.emplace(
                c_.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
                               .arg(schema::table(def_), row_.columns, row_.values),
                           row_.types));
            return 0;
        });
    }
    bool add(const QVariantList& values) override {
        Params params;
        schema::bindRow(params, row_, def_.storedFields(), values);
        return guarded([&] { return insert_->exec(params).affected() == 1; });
    }
    void keepNextAutoIncrement(qint64 next) override { next_ = std::max(next_, next); }
    void commit() override {
        guarded([&] {
            if (def_.autoIncKey()) {
                // The numbers loaded as they were: the next record is numbered after all of them.
                const QString key = def_.primaryKey.first().toLower();
                c_.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), m) FROM (SELECT "
                                       "greatest(coalesce(max(%3), 0), $1) AS m FROM %1) s WHERE m >= 1")
                            .arg(schema::table(def_), key, schema::column(key)),
                        Params().integer(next_ - 1));
            }
            insert_.reset();
            if (transaction_) transaction_->commit();
            return 0;
        });
    }

private:
    Connection& c_;
    TableDef def_;
    schema::RowInsert row_;
    std::unique_ptr<Transaction> transaction_;
    std::optional<Statement> insert_;
    qint64 next_ = 0;
};

} // namespace

PgEngine::PgEngine(const QString& conninfo)
    : connection_(std::make_unique<Connection>(conninfo)) {
    keepWaitLimit();
}

void PgEngine::keepWaitLimit() {
    // A statement waits for another copy's lock as long as on the table files before it is refused as
    // busy, the limit as it is now.
    if (lockTimeout_ == waiting::limit()) return;
    connection_->exec(QStringLiteral("SET lock_timeout = %1").arg(waiting::limit()));
    lockTimeout_ = waiting::limit();
}

void PgEngine::revive() {
    if (!connection_->restore()) {
        keepWaitLimit();
        return;
    }
    ++generation_;
    catalogue_.reset();
    statements_.clear(); // gone with the session
    applog::write(
        QStringLiteral("Связь с сервером базы данных %1 восстановлена").arg(connection_->serverName()));
    lockTimeout_ = -1;
    keepWaitLimit();
    for (const auto& [name, number] : attached_)
        if (!connection_->tryLock(number, 0, Connection::LockMode::Shared))
            throw DbError(tablefile::inMaintenance(name));
}

PgEngine::~PgEngine() {
    // The session ends with the connection, its statements with it: nothing to deallocate one by one.
    for (auto& [sql, statement] : statements_)
        if (statement) statement->leave();
}

std::unique_ptr<Statement>& PgEngine::statement(const QString& sql) {
    return statements_[sql];
}

void PgEngine::forgetStatement(const QString& sql) {
    statements_.erase(sql);
}

std::optional<qint64> PgEngine::changeMark(const TableDef& def) {
    return guarded([&]() -> std::optional<qint64> {
        revive();
        // A new session (the first, or one made anew after a lost link) listens anew; the notices the
        // old one missed are told by the generation, part of the mark.
        if (listening_ != generation_) {
            notifying_ = changenotice::listen(*connection_);
            listening_ = generation_;
        }
        const QString name = def.fileName.toLower();
        if (!notifying_.contains(name)) return std::nullopt;
        for (const QString& table : connection_->notifications())
            ++told_[table];
        return (qint64(generation_) << 40) + told_[name];
    });
}

qint32 PgEngine::attach(const TableDef& def) {
    revive();
    const QString key = def.fileName.toLower();
    if (auto it = attached_.find(key); it != attached_.end()) return it->second;
    const qint32 number = checked(def);
    if (!connection_->tryLock(number, 0, Connection::LockMode::Shared)) refuseInMaintenance(def);
    attached_[key] = number;
    return number;
}

qint32 PgEngine::checked(const TableDef& def) {
    const QString key = def.fileName.toLower();
    const auto find = [&]() -> const schema::Catalogued* {
        if (!catalogue_) catalogue_ = schema::catalogue(*connection_);
        const auto it = catalogue_->find(key);
        return it == catalogue_->end() ? nullptr : &it->second;
    };
    try {
        check(def, find());
    } catch (const DbError&) {
        // Read when the first table opened: made, upgraded or changed since, maybe.
        catalogue_.reset();
        check(def, find());
    }
    return catalogue_->at(key).registered.number;
}

void PgEngine::check(const TableDef& def, const schema::Catalogued* found) {
    if (!found) throw DbError(schema::missingTable(*connection_, def));
    const int layout = found->registered.layout;
    // An upgrade at work shows the old layout until it commits: the copy is told to wait for it.
    if (layout < def.layout) refuseWhileMaintained();
    if (layout < def.layout) throw DbError(tablefile::olderLayout(def.fileName, layout, def.layout));
    if (layout > def.layout) throw DbError(tablefile::newerLayout(def.fileName, layout, def.layout));
    for (const FieldDef& f : def.storedFields())
        if (!found->columns.contains(f.name.toLower()))
            throw DbError(tablefile::missingField(def.fileName, f.name));
}

void PgEngine::refuseInMaintenance(const TableDef& def) {
    refuseWhileMaintained();
    throw DbError(tablefile::inMaintenance(def.fileName));
}

void PgEngine::refuseWhileMaintained() {
    const QString running = copiesatwork::maintenanceRunning(
        QStringLiteral("на сервере ") + connection_->serverName(), sessions::working(*connection_));
    if (!running.isEmpty()) throw DbError(running);
}

std::unique_ptr<TableEngine> PgEngine::openTable(const TableDef& def) {
    revive();
    const QString key = def.fileName.toLower();
    if (auto it = attached_.find(key); it != attached_.end())
        return std::make_unique<PgTable>(*this, def, it->second);
    const qint32 number = checked(def);
    auto table = std::make_unique<PgTable>(*this, def, number);
    // The table's shared lock goes with the read of its first record, which the dataset asks for next.
    if (!table->lockAndReadFirst()) refuseInMaintenance(def);
    attached_[key] = number;
    return table;
}

std::unique_ptr<QueryEngine> PgEngine::prepareQuery(const QString& sql) {
    revive();
    return guarded(
        [&]() -> std::unique_ptr<QueryEngine> { return std::make_unique<PgQuery>(*connection_, sql); });
}

QStringList PgEngine::plan(const QString& sql) {
    revive();
    const SqlText text = fromSqlite(sql);
    QStringList nulls;
    for (qsizetype i = 0; i < text.parameters.size(); ++i)
        nulls << QStringLiteral("NULL");
    QStringList steps;
    guarded([&] {
        // The plan made for any parameters, not for the NULLs the statement is explained with.
        Transaction transaction(*connection_);
        connection_->exec(QStringLiteral("SET LOCAL plan_cache_mode = force_generic_plan"));
        connection_->exec(QStringLiteral("PREPARE vedomir_plan AS ") + text.text);
        const Result plan = connection_->exec(QStringLiteral("EXPLAIN (COSTS OFF) EXECUTE vedomir_plan") +
                                              (nulls.isEmpty() ? QString() : u'(' + nulls.join(u',') + u')'));
        for (int r = 0; r < plan.rows(); ++r)
            steps << plan.text(r, 0).trimmed();
        connection_->exec(QStringLiteral("DEALLOCATE vedomir_plan"));
        transaction.commit();
        return 0;
    });
    return steps;
}

std::unique_ptr<BulkEngine> PgEngine::bulkLoad(const TableDef& def) {
    return guarded([&]() -> std::unique_ptr<BulkEngine> { return std::make_unique<PgBulkLoad>(*this, def); });
}

qint64 PgEngine::nextNumber(const TableDef& def) {
    attach(def);
    // The sequence's last number belongs to no transaction's snapshot: it is at least every number a
    // record of the table has, one saved after the snapshot began included.
    return connection_
        ->exec(
            QStringLiteral(
                "SELECT coalesce(pg_sequence_last_value(pg_get_serial_sequence($1, $2)::regclass), 0) + 1"),
            Params().text(schema::table(def)).text(def.primaryKey.first().toLower()))
        .integer(0, 0);
}

bool PgEngine::inTransaction() const {
    return connection_->inTransaction();
}

} // namespace pg
