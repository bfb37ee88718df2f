#include "PgTable.h"

#include "Collation.h"
#include "DateFormat.h"
#include "PgConnection.h"
#include "PgEngine.h"
#include "PgError.h"
#include "PgPipeline.h"
#include "PgSchema.h"
#include "SortKey.h"
#include "TableSchema.h"

namespace pg {

namespace {

// Dates go to the server as text too: only the record number is bound as an integer.
Type fieldType(FieldType type) {
    return type == FieldType::AutoInc ? Type::Int8 : Type::Text;
}

// A record's lock is one 64-bit key: the table's number in the high 16 bits, the row id in the low 48 (281
// trillion records), so that no two records of the database share a lock. A number beyond is refused.
constexpr int rowidBits = 48;

// Table 3, row 5 gives 3 * 2^48 + 5 = 844424930131973. The table's number has 15 bits (up to
// 32767), which leaves the sign bit clear.
qint64 recordKey(qint32 table, qint64 rowid) {
    // A negative row id would set the high bits and overwrite the table's number in the OR below,
    // so it is refused like one too large.
    if (rowid < 0 || rowid >= (qint64(1) << rowidBits) || table < 0 || table >= (1 << (63 - rowidBits)))
        throw EngineFailure{
            EngineFailure::Kind::Other,
            QStringLiteral("номер записи %1 больше, чем различают блокировки сервера").arg(rowid)};
    return (qint64(table) << rowidBits) | rowid;
}

} // namespace

// One statement of the moves, prepared the first time it is run, in one batch with that run: a copy opens
// every table at start-up and most of it moves in few ways. The session keeps it for every cursor of the
// table that runs it (a report's own, a check's), so a cursor opened again prepares nothing.
struct PgTable::Move {
    QString sql;
    std::vector<Type> types;
    Statement* statement = nullptr; // the session's, once found or prepared
};

// Each move once for one record and once for a group. A LIMIT given as a parameter is planned anew at
// every run (the server finds its plan for any group far costlier than the plan for the one row it is
// given), which doubles a single step; the one-record moves have theirs written in.
// The writes give back the record as stored, its key on the index with it: the re-read of the write,
// in the same statement.
struct PgTable::Moves {
    QStringList keyFields, keyColumns;
    Move first, last, next, prior;                     // LIMIT 1
    Move firstGroup, lastGroup, nextGroup, priorGroup; // LIMIT $n
    Move again, nearest, count;
    Move insert, update; // RETURNING the columns the moves read
    Move erase, lock;
};

std::vector<Result> PgTable::runBatch(Move& move, const Params& params, const Step* lead) {
    Connection& c = engine_.connection();
    const bool begins = std::exchange(beginPending_, false); // a failure from here on leaves it to roll back
    // Found once a session (live() drops the moves of a session that ended).
    if (!move.statement) move.statement = engine_.statement(move.sql).get();
    if (move.statement && !begins && !lead) {
        std::vector<Result> one;
        one.push_back(move.statement->exec(params));
        return one;
    }
    Pipeline batch(c);
    if (begins) batch.add(QStringLiteral("BEGIN"));
    if (lead) batch.add(lead->sql, lead->params);
    const int preparation = batch.size();
    const bool preparing = !move.statement;
    if (preparing) {
        std::unique_ptr<Statement>& kept = engine_.statement(move.sql);
        kept = std::make_unique<Statement>(c.prepare(move.sql, move.types, batch));
        move.statement = kept.get();
    }
    batch.add(*move.statement, params);
    try {
        return batch.run();
    } catch (...) {
        if (preparing && batch.answered() <= preparation) {
            move.statement = nullptr;
            engine_.forgetStatement(move.sql);
        }
        throw;
    }
}

Result PgTable::run(Move& move, const Params& params) {
    return std::move(runBatch(move, params, nullptr).back());
}

void PgTable::keepWritten(const Result& result) {
    written_.reset();
    if (result.rows() == 0) return;
    written_.emplace();
    readRow(result, 0, *written_);
}

PgTable::PgTable(PgEngine& engine, const TableDef& def, qint32 number)
    : engine_(engine)
    , def_(def)
    , number_(number)
    , table_(schema::table(def))
    , rowid_(schema::rowidColumn(def))
    , generation_(engine.generation()) {
    for (const QString& f : tableschema::keyFields(def_))
        if (schema::clientKey(def_, f)) clientKeys_ << f;
    row_ = schema::rowInsert(def_, def_.fields);
    useIndex(QString());
}

// Defined here because the map owns Moves objects, and their type is complete only in this file.
PgTable::~PgTable() = default;

bool PgTable::lockAndReadFirst() {
    const Step lock{QStringLiteral("SELECT pg_try_advisory_lock_shared($1::int4, $2::int4)"),
                    Params().integer(number_).integer(0)};
    const std::vector<Result> results = runBatch(moves_->first, {}, &lock);
    if (!results.front().boolean(0, 0)) return false;
    const Result& rows = results.back();
    opened_.emplace(size_t(rows.rows()));
    for (int r = 0; r < rows.rows(); ++r)
        readRow(rows, r, (*opened_)[size_t(r)]);
    return true;
}

void PgTable::live() {
    opened_.reset();
    guarded([&] {
        engine_.revive();
        if (generation_ == engine_.generation()) return 0;
        generation_ = engine_.generation();
        cursors_.clear();
        moves_ = nullptr;
        ownWrite_ = beginPending_ = false;
        useIndex(index_);
        // A record another copy took and changed meanwhile is not ours to save, though free again; one it
        // deleted is told as deleted by the save itself.
        for (const auto& [rowid, version] : locked_) {
            const auto [held, now] = lockWithVersion(rowid);
            if (!held || (now != version && !now.isEmpty())) lockLost_.insert(rowid);
        }
        return 0;
    });
}

// The order is a contract with readRow: row id in column 0, the fields from 1, then the current
// index's keys. With three fields and one key, the key is column 4.
QString PgTable::selectColumns() const {
    QStringList columns{rowid_};
    for (const FieldDef& f : def_.fields)
        columns << schema::column(f.name);
    columns << keyColumns_;
    return columns.join(u',');
}

// DESC goes on every column, the row id included, so the backward order is the exact reverse of
// the forward one and agrees with the "<" comparison of the backward moves.
QString PgTable::orderBy(bool descending) const {
    QStringList order = keyColumns_;
    if (schema::orderEndsWithRowid(def_)) order << rowid_;
    if (descending)
        for (QString& c : order)
            c += QStringLiteral(" DESC");
    return QStringLiteral(" ORDER BY ") + order.join(u',');
}

void PgTable::useIndex(const QString& index) {
    live();
    index_ = index;
    if (auto it = cursors_.find(index.toLower()); it != cursors_.end()) {
        moves_ = it->second.get();
        keyFields_ = moves_->keyFields;
        keyColumns_ = moves_->keyColumns;
        return;
    }
    keyFields_ = def_.orderFields(index);
    keyColumns_.clear();
    std::vector<Type> types;
    for (const QString& f : keyFields_) {
        keyColumns_ << schema::keyColumn(f);
        types.push_back(schema::clientKey(def_, f) ? Type::Bytea : Type::Text);
    }
    QStringList order = keyColumns_, params;
    if (schema::orderEndsWithRowid(def_)) {
        order << rowid_;
        types.push_back(Type::Int8);
    }
    for (int i = 1; i <= order.size(); ++i)
        params << QStringLiteral("$%1").arg(i);
    const QString tuple = order.size() == 1 ? order.first() : u'(' + order.join(u',') + u')';
    const QString values = params.size() == 1 ? params.first() : u'(' + params.join(u',') + u')';
    const QString select = QStringLiteral("SELECT %1 FROM %2 ").arg(selectColumns(), table_);
    // The group moves read as many records as they are asked for, in one round trip: their last parameter.
    const QString limit = QStringLiteral(" LIMIT $%1").arg(order.size() + 1);
    std::vector<Type> keyAndLimit = types;
    keyAndLimit.push_back(Type::Int8);
    const QString one = QStringLiteral(" LIMIT 1");
    const QString after = select + QStringLiteral("WHERE %1 > %2").arg(tuple, values) + orderBy(false);
    const QString before = select + QStringLiteral("WHERE %1 < %2").arg(tuple, values) + orderBy(true);

    auto made = std::make_unique<Moves>();
    made->keyFields = keyFields_;
    made->keyColumns = keyColumns_;
    const auto define = [](Move& move, const QString& sql, const std::vector<Type>& parameters) {
        move.sql = sql;
        move.types = parameters;
    };
    define(made->first, select + orderBy(false) + one, {});
    define(made->last, select + orderBy(true) + one, {});
    define(made->next, after + one, types);
    define(made->prior, before + one, types);
    define(made->firstGroup, select + orderBy(false) + QStringLiteral(" LIMIT $1"), {Type::Int8});
    define(made->lastGroup, select + orderBy(true) + QStringLiteral(" LIMIT $1"), {Type::Int8});
    define(made->nextGroup, after + limit, keyAndLimit);
    define(made->priorGroup, before + limit, keyAndLimit);
    define(made->again, select + QStringLiteral("WHERE %1 = $1").arg(rowid_), {Type::Int8});
    const QString nearestColumn = keyColumns_.isEmpty() ? rowid_ : keyColumns_.first();
    define(made->nearest,
           select + QStringLiteral("WHERE %1 >= $1").arg(nearestColumn) + orderBy(false) +
               QStringLiteral(" LIMIT 1"),
           {types.front()});
    define(made->count, QStringLiteral("SELECT count(*) FROM ") + table_, {});
    const QString returning = QStringLiteral(" RETURNING ") + selectColumns();
    define(made->insert,
           QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table_, row_.columns, row_.values) +
               returning,
           row_.types);
    QStringList sets;
    std::vector<Type> setTypes;
    for (const FieldDef& f : def_.fields) {
        if (f.type == FieldType::AutoInc) continue;
        setTypes.push_back(fieldType(f.type));
        sets << QStringLiteral("%1 = $%2").arg(schema::column(f.name)).arg(setTypes.size());
    }
    for (const QString& f : clientKeys_) {
        setTypes.push_back(Type::Bytea);
        sets << QStringLiteral("%1 = $%2").arg(schema::keyColumn(f)).arg(setTypes.size());
    }
    setTypes.push_back(Type::Int8);
    define(made->lock,
           QStringLiteral("SELECT pg_try_advisory_lock($1), (SELECT xmin::text FROM %1 WHERE %2 = $2)")
               .arg(table_, rowid_),
           {Type::Int8, Type::Int8});
    define(made->erase, QStringLiteral("DELETE FROM %1 WHERE %2 = $1").arg(table_, rowid_), {Type::Int8});
    define(made->update,
           QStringLiteral("UPDATE %1 SET %2 WHERE %3 = $%4")
                   .arg(table_, sets.join(u','), rowid_)
                   .arg(setTypes.size()) +
               returning,
           setTypes);
    moves_ = made.get();
    cursors_[index.toLower()] = std::move(made);
}

// With no row found, out is left as it was.
bool PgTable::fetch(Result result, Record& out) {
    if (result.rows() == 0) return false;
    readRow(result, 0, out);
    return true;
}

void PgTable::readRow(const Result& result, int row, Record& out) const {
    out.rowid = result.integer(row, 0);
    out.values.resize(def_.fields.size());
    for (int i = 0; i < def_.fields.size(); ++i) {
        const int col = i + 1;
        if (result.isNull(row, col)) {
            out.values[i] = QVariant();
            continue;
        }
        switch (def_.fields[i].type) {
        case FieldType::AutoInc:
            out.values[i] = QVariant(result.integer(row, col));
            break;
        case FieldType::Date:
            out.values[i] = dateformat::fromIso(result.text(row, col));
            break;
        default:
            out.values[i] = result.text(row, col);
        }
    }
    // Keys are kept in the form the server compares, bytes or text, so that keyParams can send
    // them back unchanged as a position.
    out.key.resize(keyFields_.size());
    for (int k = 0; k < keyFields_.size(); ++k) {
        const int col = int(def_.fields.size()) + 1 + k;
        out.key[k] = schema::clientKey(def_, keyFields_[k]) ? QVariant(result.bytes(row, col))
                                                            : QVariant(result.text(row, col));
    }
}

// The record must have been read under the current index: its key values are taken by place, and
// those of another index would give a wrong position.
Params PgTable::keyParams(const Record& from) const {
    Params params;
    for (int k = 0; k < keyFields_.size(); ++k) {
        if (schema::clientKey(def_, keyFields_[k]))
            params.bytes(from.key.value(k).toByteArray());
        else
            params.text(from.key.value(k).toString());
    }
    if (schema::orderEndsWithRowid(def_)) params.integer(from.rowid);
    return params;
}

std::vector<Record> PgTable::rows(const Record* from, int count, bool forward) {
    if (auto first = std::exchange(opened_, std::nullopt); first && !from && count == 1 && forward)
        return std::move(*first);
    live();
    if (count <= 0) return {};
    Moves& m = *moves_;
    const bool group = count > 1;
    Move& move = from ? (forward ? (group ? m.nextGroup : m.next) : (group ? m.priorGroup : m.prior))
                      : (forward ? (group ? m.firstGroup : m.first) : (group ? m.lastGroup : m.last));
    Params params = from ? keyParams(*from) : Params();
    if (group) params.integer(count);
    return guarded([&] {
        const Result result = run(move, params);
        std::vector<Record> found(size_t(result.rows()));
        for (int r = 0; r < result.rows(); ++r)
            readRow(result, r, found[size_t(r)]);
        return found;
    });
}

bool PgTable::row(qint64 rowid, Record& out) {
    live();
    // Read again inside the write that stored it: as its statement gave it back.
    if (written_ && written_->rowid == rowid) {
        out = *written_;
        return true;
    }
    return guarded([&] { return fetch(run(moves_->again, Params().integer(rowid)), out); });
}

bool PgTable::nearest(const QString& text, Record& out) {
    live();
    Params params;
    if (keyFields_.isEmpty())
        params.integer(text.toLongLong());
    else if (schema::clientKey(def_, keyFields_.first()))
        params.bytes(collation::sortKey(collation::lowerBound(text)));
    else
        params.text(collation::lowerBound(text));
    return guarded([&] { return fetch(run(moves_->nearest, params), out); });
}

// Prepared anew at each call, as the field varies. The field must be a valid position in the
// definition; of several matches, the first in the current order is returned.
bool PgTable::locate(int field, const QVariant& value, Record& out) {
    live();
    const FieldDef& f = def_.fields[field];
    Params params;
    schema::bindValue(params, f.type, value);
    return guarded([&] {
        return fetch(engine_.connection().exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = $1")
                                                       .arg(selectColumns(), table_, schema::column(f.name)) +
                                                   orderBy(false) + QStringLiteral(" LIMIT 1"),
                                               params),
                     out);
    });
}

qint64 PgTable::count() {
    live();
    return guarded([&] { return run(moves_->count, {}).integer(0, 0); });
}

std::pair<bool, QString> PgTable::lockWithVersion(qint64 rowid) {
    const qint64 key = recordKey(number_, rowid);
    const Result result = run(moves_->lock, Params().integer(key).integer(rowid));
    return {result.boolean(0, 0), result.isNull(0, 1) ? QString() : result.text(0, 1)};
}

bool PgTable::lockRecord(qint64 rowid) {
    live();
    const auto [locked, version] = guarded([&] { return lockWithVersion(rowid); });
    if (locked) locked_[rowid] = version;
    return locked;
}

// Refuses only records marked as lost by live(); one that was never locked passes, so taking the
// lock first is up to the caller.
void PgTable::checkHeld(qint64 rowid) const {
    if (lockLost_.count(rowid)) throw EngineFailure{EngineFailure::Kind::Locked, {}};
}

// The record is forgotten before the server is asked, so that a later live() does not lock it
// again even if the unlocking fails.
void PgTable::unlockRecord(qint64 rowid) {
    locked_.erase(rowid);
    lockLost_.erase(rowid);
    try {
        engine_.connection().unlock(recordKey(number_, rowid));
    } catch (const ServerError&) {
        // A lost link has freed the lock with the session.
    }
}

void PgTable::beginWrite() {
    live();
    written_.reset();
    // A write inside a transaction of the connection's own (a bulk load) is part of that transaction.
    ownWrite_ = !engine_.connection().inTransaction();
    // Its BEGIN rides with its first statement: one round trip less.
    beginPending_ = ownWrite_;
}

namespace {

void checkCommitted(const QString& tag) {
    if (tag != u"COMMIT")
        throw EngineFailure{EngineFailure::Kind::Other, QStringLiteral("изменения отменены сервером")};
}

} // namespace

void PgTable::commitWrite() {
    written_.reset();
    if (!ownWrite_) return;
    ownWrite_ = false;
    if (std::exchange(beginPending_, false)) return; // nothing was sent
    checkCommitted(guarded([&] { return engine_.connection().exec(QStringLiteral("COMMIT")).command(); }));
}

void PgTable::commitAndUnlock(qint64 rowid) {
    Connection& c = engine_.connection();
    // A failed transaction is only told by the COMMIT turned into a rollback, and then the record stays
    // locked for the save tried again.
    if (!ownWrite_ || beginPending_ || c.transactionFailed()) {
        commitWrite();
        unlockRecord(rowid);
        return;
    }
    const qint64 key = recordKey(number_, rowid);
    written_.reset();
    ownWrite_ = false;
    // The unlock after the COMMIT in the same batch: the server runs it only once the COMMIT has succeeded.
    checkCommitted(guarded([&] {
        Pipeline batch(c);
        batch.add(QStringLiteral("COMMIT"));
        batch.add(QStringLiteral("SELECT pg_advisory_unlock($1)"), Params().integer(key));
        return batch.run().front().command();
    }));
    locked_.erase(rowid);
    lockLost_.erase(rowid);
}

void PgTable::rollbackWrite() noexcept {
    written_.reset();
    if (!ownWrite_) return;
    ownWrite_ = false;
    if (std::exchange(beginPending_, false)) return; // nothing was sent
    try {
        engine_.connection().exec(QStringLiteral("ROLLBACK"));
    } catch (const ServerError&) {
        // The link is gone: the server rolls back on its own when the session ends.
    }
}

qint64 PgTable::insert(const Record& record) {
    live();
    Params params;
    schema::bindRow(params, row_, def_.fields, record.values);
    return guarded([&] {
        keepWritten(run(moves_->insert, params));
        return written_->rowid;
    });
}

bool PgTable::update(const Record& record) {
    live();
    checkHeld(record.rowid);
    Params params;
    for (int i = 0; i < def_.fields.size(); ++i)
        if (def_.fields[i].type != FieldType::AutoInc)
            schema::bindValue(params, def_.fields[i].type, record.values.value(i));
    for (const QString& f : clientKeys_) {
        QVariant stored;
        for (int i = 0; i < def_.fields.size(); ++i)
            if (def_.fields[i].name == f) stored = storedForm(def_.fields[i].type, record.values.value(i));
        params.bytes(schema::key(stored));
    }
    params.integer(record.rowid);
    return guarded([&] {
        keepWritten(run(moves_->update, params));
        return written_.has_value();
    });
}

void PgTable::erase(qint64 rowid) {
    live();
    checkHeld(rowid);
    guarded([&] { return run(moves_->erase, Params().integer(rowid)); });
}

} // namespace pg
