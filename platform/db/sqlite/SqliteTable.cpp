/*
 * Moves through one attached table in the order of a chosen index, and reads and writes its rows.
 * useIndex prepares a set of statements per index and makes it current; rows, row, nearest and
 * count run on that set, while locate and the writes prepare a statement for each call. Every read
 * selects the same column layout, which readColumns unpacks by position into a Record. A Record's
 * key and row id are in turn what rows needs to continue from it, so it must come from a read
 * under the same index. Writes go between beginWrite and commitWrite or rollbackWrite.
 */
#include "SqliteTable.h"

#include "Collation.h"
#include "DateFormat.h"
#include "FileLocks.h"
#include "Sqlite.h"
#include "SqliteEngine.h"
#include "TableSchema.h"

#include <sqlite3.h>

// The statements prepared for one index. keyColumns is kept with them because readColumns needs
// the number of key columns that these statements select.
struct SqliteTable::Statements {
    QStringList keyColumns;
    std::unique_ptr<sqlite::Statement> first, last, next, prior, again, nearest, count;
};

SqliteTable::SqliteTable(SqliteEngine& engine, const TableDef& def, const QString& schema)
    : engine_(engine)
    , def_(def)
    , schemaTable_(schema + u'.' + tableschema::quoted(def.fileName)) {
    useIndex(QString());
    // True when the definition has an automatic key, or else when the file really has the declared
    // identity column. The file is asked because attach checks only the stored fields.
    numbered_ = def_.autoIncKey();
    if (!numbered_ && !def_.identityColumn.isEmpty()) {
        try {
            sqlite::Statement column(
                engine_.connection(),
                QStringLiteral("SELECT 1 FROM pragma_table_info(?1, ?2) WHERE name = ?3"));
            column.bind(1, def_.fileName);
            column.bind(2, schema);
            column.bind(3, def_.identityColumn);
            numbered_ = column.step();
        } catch (const sqlite::Failure& f) {
            throw sqliteFailure(f);
        }
    }
}

SqliteTable::~SqliteTable() = default;

// Fixes the layout readColumns relies on: the row id, then the fields, then the current index's
// key columns. It reads keyColumns_, so that must be set first.
QString SqliteTable::selectColumns() const {
    QStringList columns{QStringLiteral("rowid")};
    for (const FieldDef& f : def_.fields)
        columns << tableschema::quoted(f.name);
    columns << keyColumns_;
    return columns.join(u',');
}

void SqliteTable::useIndex(const QString& index) {
    // Pointer and key columns change together, or readColumns would unpack a row with the wrong
    // number of key values. The pointer stays good because entries are never removed from
    // cursors_.
    if (auto it = cursors_.find(index.toLower()); it != cursors_.end()) {
        stmts_ = it->second.get();
        keyColumns_ = stmts_->keyColumns;
        return;
    }
    keyColumns_.clear();
    for (const QString& f : def_.orderFields(index))
        keyColumns_ << tableschema::keyColumn(f);
    const QString select = QStringLiteral("SELECT %1 FROM %2 ").arg(selectColumns(), schemaTable_);

    // The row id ends the order and makes it total, so records with equal keys are neither skipped
    // nor repeated. With rows 3 and 7 under one key, the move on from 3 compares (key, 3) and
    // finds 7.
    QStringList order = keyColumns_, orderDesc;
    order << QStringLiteral("rowid");
    for (const QString& c : order)
        orderDesc << c + QStringLiteral(" DESC");
    QStringList params;
    for (int i = 1; i <= order.size(); ++i)
        params << QStringLiteral("?%1").arg(i);
    // For one key column K this gives (K,rowid) against (?1,?2); with no index columns it is plain
    // rowid against ?1.
    const QString tuple = order.size() == 1 ? order.first() : u'(' + order.join(u',') + u')';
    const QString values = params.size() == 1 ? params.first() : u'(' + params.join(u',') + u')';
    const QString asc = QStringLiteral(" ORDER BY ") + order.join(u',');
    const QString desc = QStringLiteral(" ORDER BY ") + orderDesc.join(u',');
    // The moves read as many records as they are asked for, with one statement: its last parameter.
    const auto limit = [](qsizetype parameter) { return QStringLiteral(" LIMIT ?%1").arg(parameter); };

    auto& c = engine_.connection();
    auto make = [&](const QString& sql) { return std::make_unique<sqlite::Statement>(c, sql); };
    try {
        auto made = std::make_unique<Statements>();
        made->keyColumns = keyColumns_;
        made->first = make(select + asc + limit(1));
        made->last = make(select + desc + limit(1));
        // The limit takes the number after the key values: K and rowid use ?1 and ?2, so it is ?3.
        // rows binds in this same order.
        const qsizetype afterKey = order.size() + 1;
        made->next =
            make(select + QStringLiteral("WHERE %1 > %2").arg(tuple, values) + asc + limit(afterKey));
        made->prior =
            make(select + QStringLiteral("WHERE %1 < %2").arg(tuple, values) + desc + limit(afterKey));
        made->again = make(select + QStringLiteral("WHERE rowid = ?1"));
        const QString nearestColumn = keyColumns_.isEmpty() ? QStringLiteral("rowid") : keyColumns_.first();
        made->nearest = make(select + QStringLiteral("WHERE %1 >= ?1").arg(nearestColumn) + asc +
                             QStringLiteral(" LIMIT 1"));
        made->count = make(QStringLiteral("SELECT count(*) FROM ") + schemaTable_);
        // Stored only when all the statements are prepared, so a set found in cursors_ is
        // complete. After a failure no set is current, and useIndex must succeed before the next
        // move.
        stmts_ = made.get();
        cursors_[index.toLower()] = std::move(made);
    } catch (const sqlite::Failure& f) {
        stmts_ = nullptr;
        throw sqliteFailure(f);
    }
}

// Column 0 is the row id, so field i is in column i + 1, and the key values follow the fields:
// with 3 fields and 2 key columns they are in columns 4 and 5. NULL becomes an invalid QVariant
// whatever the field's type.
void SqliteTable::readColumns(const sqlite::Statement& stmt, Record& out) const {
    out.rowid = stmt.columnInt(0);
    out.values.resize(def_.fields.size());
    for (int i = 0; i < def_.fields.size(); ++i) {
        const int col = i + 1;
        if (stmt.columnIsNull(col)) {
            out.values[i] = QVariant();
            continue;
        }
        switch (def_.fields[i].type) {
        case FieldType::AutoInc:
            out.values[i] = QVariant(stmt.columnInt(col));
            break;
        case FieldType::Date:
            out.values[i] = dateformat::fromIso(stmt.column(col).toString());
            break;
        default:
            out.values[i] = stmt.column(col).toString();
        }
    }
    out.key.resize(keyColumns_.size());
    for (int k = 0; k < keyColumns_.size(); ++k)
        out.key[k] = stmt.column(int(def_.fields.size()) + 1 + k);
}

// Reads at most `count` rows and resets the statement on success and on failure alike. Without the
// reset the read would stay open, and SQLite would refuse the next bind on the same statement.
std::vector<Record> SqliteTable::fetchRows(sqlite::Statement& stmt, int count) {
    std::vector<Record> rows;
    try {
        while (int(rows.size()) < count && stmt.step()) {
            rows.emplace_back();
            readColumns(stmt, rows.back());
        }
        stmt.reset();
        return rows;
    } catch (const sqlite::Failure& f) {
        stmt.reset();
        throw sqliteFailure(f);
    }
}

// `out` is left as it was when no row is found.
bool SqliteTable::fetch(sqlite::Statement& stmt, Record& out) {
    std::vector<Record> rows = fetchRows(stmt, 1);
    if (rows.empty()) return false;
    out = std::move(rows.front());
    return true;
}

// Without `from` reading starts at the first record, or at the last when going back; with it, just
// past that record, which is not returned itself. Backward reads come in descending order, nearest
// first. Fewer rows than asked for means the end was reached.
std::vector<Record> SqliteTable::rows(const Record* from, int count, bool forward) {
    if (count <= 0) return {};
    sqlite::Statement& stmt =
        from ? (forward ? *stmts_->next : *stmts_->prior) : (forward ? *stmts_->first : *stmts_->last);
    int i = 1;
    if (from) {
        for (int k = 0; k < keyColumns_.size(); ++k)
            stmt.bind(i++, from->key.value(k, QString()));
        stmt.bind(i++, from->rowid);
    }
    // i is now one past the key values: 1 when starting from an end, 3 after one key column and
    // the row id.
    stmt.bind(i, count);
    return fetchRows(stmt, count);
}

bool SqliteTable::row(qint64 rowid, Record& out) {
    stmts_->again->bind(1, rowid);
    return fetch(*stmts_->again, out);
}

// Finds the first record at or after the text in the current order, judged by the first key column
// alone. Without key columns the text is read as a row id: "12" finds row 12 or the next one that
// exists, and text that is no number counts as 0.
bool SqliteTable::nearest(const QString& text, Record& out) {
    auto& stmt = *stmts_->nearest;
    if (keyColumns_.isEmpty())
        stmt.bind(1, text.toLongLong());
    else
        stmt.bind(1, collation::lowerBound(text));
    return fetch(stmt, out);
}

// Of several matches, returns the first in the current index's order. `field` is a position in
// def_.fields and must be valid. The statement is prepared on each call, as its text depends on
// the field.
bool SqliteTable::locate(int field, const QVariant& value, Record& out) {
    QStringList order = keyColumns_;
    order << QStringLiteral("rowid");
    try {
        sqlite::Statement stmt(engine_.connection(),
                               QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1 ORDER BY %4 LIMIT 1")
                                   .arg(selectColumns(), schemaTable_,
                                        tableschema::quoted(def_.fields[field].name), order.join(u',')));
        stmt.bind(1, storedForm(def_.fields[field].type, value));
        return fetch(stmt, out);
    } catch (const sqlite::Failure& f) {
        throw sqliteFailure(f);
    }
}

qint64 SqliteTable::count() {
    auto& stmt = *stmts_->count;
    try {
        // count(*) gives one row even for an empty table, so the result of step needs no check.
        stmt.step();
        qint64 n = stmt.columnInt(0);
        stmt.reset();
        return n;
    } catch (const sqlite::Failure& f) {
        stmt.reset();
        throw sqliteFailure(f);
    }
}

// The locks are found by file name in the engine, so tables opened twice on one file share them.
// Throws DbError where the file has none because it may only be read.
bool SqliteTable::lockRecord(qint64 rowid) {
    return engine_.locks(def_.fileName).lockRecord(rowid);
}

void SqliteTable::unlockRecord(qint64 rowid) {
    engine_.locks(def_.fileName).unlockRecord(rowid);
}

// When a transaction is already open, ownWrite_ stays false, and commitWrite and rollbackWrite
// then do nothing: whoever began it decides. A plain BEGIN takes no lock on the files yet, so a
// busy file shows itself at a later statement.
void SqliteTable::beginWrite() {
    // A write inside a transaction of the connection's own (a bulk load) is part of that transaction.
    ownWrite_ = sqlite3_get_autocommit(engine_.connection().handle()) != 0;
    if (!ownWrite_) return;
    try {
        engine_.connection().exec(QStringLiteral("BEGIN"));
    } catch (const sqlite::Failure& f) {
        ownWrite_ = false;
        throw sqliteFailure(f);
    }
}

void SqliteTable::commitWrite() {
    if (!ownWrite_) return;
    try {
        engine_.connection().exec(QStringLiteral("COMMIT"));
        // Cleared only after COMMIT succeeds, so that after a failure rollbackWrite still ends the
        // transaction.
        ownWrite_ = false;
    } catch (const sqlite::Failure& f) {
        throw sqliteFailure(f);
    }
}

void SqliteTable::rollbackWrite() noexcept {
    if (!ownWrite_) return;
    // Cleared before the attempt, so the table no longer counts the transaction as its own even if
    // ROLLBACK fails.
    ownWrite_ = false;
    try {
        engine_.connection().exec(QStringLiteral("ROLLBACK"));
    } catch (const sqlite::Failure&) {
        // The engine rolled back by itself when the failure was one that ends a transaction.
    }
}

qint64 SqliteTable::insert(const Record& record) {
    QStringList columns, params;
    for (int i = 0; i < def_.fields.size(); ++i) {
        columns << tableschema::quoted(def_.fields[i].name);
        params << QStringLiteral("?%1").arg(i + 1);
    }
    try {
        auto& c = engine_.connection();
        sqlite::Statement stmt(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(schemaTable_, columns.join(u','), params.join(u',')));
        for (int i = 0; i < def_.fields.size(); ++i)
            stmt.bind(i + 1, storedForm(def_.fields[i].type, record.values.value(i)));
        stmt.step();
        // The last row id belongs to the connection and not to the table, so it is read before
        // anything else is inserted.
        return c.lastInsertRowid();
    } catch (const sqlite::Failure& f) {
        throw sqliteFailure(f);
    }
}

// Writes every field except the automatic number, and finds the row by its row id. Returns false
// when no such row is left, for example after another copy erased it.
bool SqliteTable::update(const Record& record) {
    QStringList sets;
    QList<int> bound;
    for (int i = 0; i < def_.fields.size(); ++i) {
        if (def_.fields[i].type == FieldType::AutoInc) continue;
        bound << i;
        // The size, taken after the append, is the parameter's number. With an AutoInc field
        // followed by A and B, A gets ?1, B gets ?2, and the row id comes last as ?3.
        sets << QStringLiteral("%1 = ?%2").arg(tableschema::quoted(def_.fields[i].name)).arg(bound.size());
    }
    try {
        auto& c = engine_.connection();
        sqlite::Statement stmt(c, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                      .arg(schemaTable_, sets.join(u','))
                                      .arg(bound.size() + 1));
        for (int k = 0; k < bound.size(); ++k)
            stmt.bind(k + 1, storedForm(def_.fields[bound[k]].type, record.values.value(bound[k])));
        stmt.bind(int(bound.size()) + 1, record.rowid);
        stmt.step();
        return c.changes() != 0;
    } catch (const sqlite::Failure& f) {
        throw sqliteFailure(f);
    }
}

// Erasing a row that is already gone is no error: the DELETE matches nothing, and the caller is
// not told.
void SqliteTable::erase(qint64 rowid) {
    try {
        sqlite::Statement stmt(engine_.connection(),
                               QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(schemaTable_));
        stmt.bind(1, rowid);
        stmt.step();
    } catch (const sqlite::Failure& f) {
        throw sqliteFailure(f);
    }
}
