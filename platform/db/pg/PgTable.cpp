/*
 * Reads, locks and writes the records of one PostgreSQL table, for the most part through
 * statements prepared at first use. useIndex writes the SQL of one order and keeps it by index
 * name; rows and nearest bind a position or a text to it, and readRow turns the answer's columns
 * back into a Record. Reads and writes begin with live(), which after a new connection drops the
 * old session's statements and takes the record locks again. A save runs between beginWrite and
 * commitWrite or rollbackWrite, and update and erase refuse a record whose lock was lost.
 */
#include "PgTable.h"

#include "Collation.h"
#include "DateFormat.h"
#include "PgConnection.h"
#include "PgEngine.h"
#include "PgError.h"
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

// One statement of the moves, prepared the first time it is run: a copy opens every table at start-up
// and most of it moves in few ways, each preparation a round trip to the server.
struct PgTable::Move {
    QString sql;
    std::vector<Type> types;
    std::optional<Statement> statement;
};

// Each move once for one record and once for a group. A LIMIT given as a parameter is planned anew at
// every run (the server finds its plan for any group far costlier than the plan for the one row it is
// given), which doubles a single step; the one-record moves have theirs written in.
struct PgTable::Moves {
    // Kept with the statements because the SELECT list ends with these key columns: going back to
    // a cached index must restore both together, or readRow would take the wrong columns.
    QStringList keyFields, keyColumns;
    Move first, last, next, prior;                     // LIMIT 1
    Move firstGroup, lastGroup, nextGroup, priorGroup; // LIMIT $n
    Move again, nearest, count;
};

// Callers run this inside guarded(), so a failed preparation is handled like a failed run. The
// reference holds only until live() clears the cached moves.
Statement& PgTable::prepared(Move& move) {
    if (!move.statement) move.statement.emplace(engine_.connection().prepare(move.sql, move.types));
    return *move.statement;
}

PgTable::PgTable(PgEngine& engine, const TableDef& def, qint32 number)
    : engine_(engine)
    , def_(def)
    , number_(number)
    , table_(schema::table(def))
    , rowid_(schema::rowidColumn(def))
    , generation_(engine.generation()) {
    // Key fields of the whole table, not of the current index alone: update must renew each key
    // column the client writes, whichever order is in use.
    for (const QString& f : tableschema::keyFields(def_))
        if (schema::clientKey(def_, f)) clientKeys_ << f;
    // Sets moves_ before any read, since rows, row, nearest and count use it without a null check.
    useIndex(QString());
}

// Defined here because the map owns Moves objects, and their type is complete only in this file.
PgTable::~PgTable() = default;

void PgTable::live() {
    guarded([&] {
        engine_.revive();
        if (generation_ == engine_.generation()) return 0;
        // Set before useIndex below, which calls live() itself: the nested call finds the
        // generations equal and returns.
        generation_ = engine_.generation();
        cursors_.clear();
        moves_ = nullptr;
        insert_.reset();
        update_.reset();
        erase_.reset();
        lock_.reset();
        ownWrite_ = false;
        useIndex(index_);
        // A record another copy took and changed meanwhile is not ours to save, though free again; one it
        // deleted is told as deleted by the save itself.
        for (const auto& [rowid, version] : locked_) {
            const auto [held, now] = lockWithVersion(rowid);
            // Locked at version 812 and now at 815: another session's change, so the save is
            // refused. Still 812: the save may go on. An empty version with the lock held means a
            // deleted row, which update reports by returning false.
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
    // Looked up after live(), so an entry found here belongs to the present session.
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
    // Columns, parameters and types grow in step, and keyParams must bind in this same order. One
    // text key with the row id gives two parameters, and the group moves take their limit as $3.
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
    // The server compares the tuple from left to right, so equal keys are parted by the row id:
    // after (b, 7) come (b, 9) and then (c, 2). The position itself is left out.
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
    // Only the first key column is compared, but the full order is applied, so among equal first
    // keys the earliest record is found. Without key fields the search is by row id.
    const QString nearestColumn = keyColumns_.isEmpty() ? rowid_ : keyColumns_.first();
    define(made->nearest,
           select + QStringLiteral("WHERE %1 >= $1").arg(nearestColumn) + orderBy(false) +
               QStringLiteral(" LIMIT 1"),
           {types.front()});
    define(made->count, QStringLiteral("SELECT count(*) FROM ") + table_, {});
    // The map takes over the pointer, not the object, so moves_ stays valid until live() clears
    // the cache.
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

// Starts from the first or last record when from is null. Going backward, the nearest record comes
// first. Fewer than count records, or none, means the end of the table was reached.
std::vector<Record> PgTable::rows(const Record* from, int count, bool forward) {
    live();
    if (count <= 0) return {};
    // Taken after live(), which may have replaced the moves.
    Moves& m = *moves_;
    const bool group = count > 1;
    Move& move = from ? (forward ? (group ? m.nextGroup : m.next) : (group ? m.priorGroup : m.prior))
                      : (forward ? (group ? m.firstGroup : m.first) : (group ? m.lastGroup : m.last));
    Params params = from ? keyParams(*from) : Params();
    if (group) params.integer(count);
    return guarded([&] {
        const Result result = prepared(move).exec(params);
        std::vector<Record> found(size_t(result.rows()));
        for (int r = 0; r < result.rows(); ++r)
            readRow(result, r, found[size_t(r)]);
        return found;
    });
}

bool PgTable::row(qint64 rowid, Record& out) {
    live();
    return guarded([&] { return fetch(prepared(moves_->again).exec(Params().integer(rowid)), out); });
}

// Finds the first record at or after the text. With no key fields the text is read as a number,
// and one that is not a number counts as 0.
bool PgTable::nearest(const QString& text, Record& out) {
    live();
    Params params;
    if (keyFields_.isEmpty())
        params.integer(text.toLongLong());
    else if (schema::clientKey(def_, keyFields_.first()))
        params.bytes(collation::sortKey(collation::lowerBound(text)));
    else
        params.text(collation::lowerBound(text));
    return guarded([&] { return fetch(prepared(moves_->nearest).exec(params), out); });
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
    return guarded([&] { return prepared(moves_->count).exec({}).integer(0, 0); });
}

// The try does not wait: a lock held by another session gives false at once. The lock belongs to
// the session, so it outlasts a commit or rollback. Callers wrap this in guarded().
std::pair<bool, QString> PgTable::lockWithVersion(qint64 rowid) {
    const qint64 key = recordKey(number_, rowid);
    if (!lock_)
        lock_.emplace(engine_.connection().prepare(
            QStringLiteral("SELECT pg_try_advisory_lock($1), (SELECT xmin::text FROM %1 WHERE %2 = $2)")
                .arg(table_, rowid_),
            {Type::Int8, Type::Int8}));
    const Result result = lock_->exec(Params().integer(key).integer(rowid));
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
    // A write inside a transaction of the connection's own (a bulk load) is part of that transaction.
    ownWrite_ = !engine_.connection().inTransaction();
    if (!ownWrite_) return;
    guarded([&] { return engine_.connection().exec(QStringLiteral("BEGIN")); });
}

void PgTable::commitWrite() {
    if (!ownWrite_) return;
    // Cleared before the COMMIT, so a rollbackWrite after a failed commit does nothing.
    ownWrite_ = false;
    const QString tag =
        guarded([&] { return engine_.connection().exec(QStringLiteral("COMMIT")).command(); });
    // After a failed statement PostgreSQL answers COMMIT with the tag ROLLBACK and no error;
    // without this check the loss would pass for a save.
    if (tag != u"COMMIT")
        throw EngineFailure{EngineFailure::Kind::Other, QStringLiteral("изменения отменены сервером")};
}

// Inside a transaction begun elsewhere this does nothing: rolling back is left to whoever began
// it.
void PgTable::rollbackWrite() noexcept {
    if (!ownWrite_) return;
    ownWrite_ = false;
    try {
        engine_.connection().exec(QStringLiteral("ROLLBACK"));
    } catch (const ServerError&) {
        // The link is gone: the server rolls back on its own when the session ends.
    }
}

qint64 PgTable::insert(const Record& record) {
    live();
    if (!insert_) {
        // Kept beside the statement because each later insert binds its values by the same layout.
        row_ = schema::rowInsert(def_, def_.fields);
        insert_.emplace(guarded([&] {
            return engine_.connection().prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                                    .arg(table_, row_.columns, row_.values, rowid_),
                                                row_.types);
        }));
    }
    Params params;
    schema::bindRow(params, row_, def_.fields, record.values);
    // The row id comes from the server; record.rowid is not used.
    return guarded([&] { return insert_->exec(params).integer(0, 0); });
}

// Returns false when no row has this id any more.
bool PgTable::update(const Record& record) {
    live();
    checkHeld(record.rowid);
    if (!update_) {
        QStringList sets;
        std::vector<Type> types;
        for (const FieldDef& f : def_.fields) {
            // Skipped here and in the binding below alike; skipping in one place only would shift
            // every later parameter. For a number, A and B with a client key on A: A = $1, B = $2,
            // A's key = $3, row id = $4.
            if (f.type == FieldType::AutoInc) continue;
            types.push_back(fieldType(f.type));
            sets << QStringLiteral("%1 = $%2").arg(schema::column(f.name)).arg(types.size());
        }
        for (const QString& f : clientKeys_) {
            types.push_back(Type::Bytea);
            sets << QStringLiteral("%1 = $%2").arg(schema::keyColumn(f)).arg(types.size());
        }
        types.push_back(Type::Int8);
        update_.emplace(guarded([&] {
            return engine_.connection().prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = $%4")
                                                    .arg(table_, sets.join(u','), rowid_)
                                                    .arg(types.size()),
                                                types);
        }));
    }
    Params params;
    for (int i = 0; i < def_.fields.size(); ++i)
        if (def_.fields[i].type != FieldType::AutoInc)
            schema::bindValue(params, def_.fields[i].type, record.values.value(i));
    for (const QString& f : clientKeys_) {
        // The key is made from the stored form of the value, as the upgrade does when it writes
        // keys afresh, so both give the same bytes for the same record.
        QVariant stored;
        for (int i = 0; i < def_.fields.size(); ++i)
            if (def_.fields[i].name == f) stored = storedForm(def_.fields[i].type, record.values.value(i));
        params.bytes(schema::key(stored));
    }
    params.integer(record.rowid);
    return guarded([&] { return update_->exec(params).affected() != 0; });
}

// Unlike update, does not tell whether a row was there: erasing one already gone passes quietly.
void PgTable::erase(qint64 rowid) {
    live();
    checkHeld(rowid);
    if (!erase_)
        erase_.emplace(guarded([&] {
            return engine_.connection().prepare(
                QStringLiteral("DELETE FROM %1 WHERE %2 = $1").arg(table_, rowid_), {Type::Int8});
        }));
    guarded([&] { return erase_->exec(Params().integer(rowid)); });
}

} // namespace pg
