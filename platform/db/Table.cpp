#include "Table.h"

#include "Collation.h"
#include "Database.h"
#include "DateFormat.h"
#include "DbError.h"
#include "FileLocks.h"
#include "RecordName.h"
#include "Sqlite.h"

#include <QDir>
#include <sqlite3.h>

struct Table::Statements {
    QStringList keyColumns;
    bool hasIndex = false;
    std::unique_ptr<sqlite::Statement> first, last, next, prior, again, nearest, count;
};

Table::Table(const QString& name, Database& database, const TableDef& def, QObject* parent)
    : Dataset(name, parent)
    , database_(database)
    , def_(def) {
    setFieldDefs(def.fields);
}

Table::~Table() = default;

void Table::engineOpen() {
    const QString schema = database_.attach(def_);
    schemaTable_ = schema + u'.' + Database::quoted(def_.fileName);
    index_.clear();
    prepare();
    numbered_ = def_.autoIncKey();
    if (!numbered_ && !def_.identityColumn.isEmpty()) {
        try {
            sqlite::Statement column(
                database_.connection(),
                QStringLiteral("SELECT 1 FROM pragma_table_info(?1, ?2) WHERE name = ?3"));
            column.bind(1, def_.fileName);
            column.bind(2, schema);
            column.bind(3, def_.identityColumn);
            numbered_ = column.step();
        } catch (const sqlite::Failure& f) {
            throw DbError(
                QStringLiteral("Не удалось прочитать таблицу «%1»: %2").arg(def_.fileName, f.message));
        }
    }
}

void Table::engineClose() {
    stmts_ = nullptr;
    cursors_.clear();
}

void Table::prepare() {
    if (auto it = cursors_.find(index_.toLower()); it != cursors_.end()) {
        stmts_ = it->second.get();
        keyColumns_ = stmts_->keyColumns;
        hasIndex_ = stmts_->hasIndex;
        return;
    }
    keyColumns_.clear();
    const bool rowidKey = def_.autoIncKey();
    QStringList primary;
    if (!rowidKey)
        for (const QString& f : def_.primaryKey)
            primary << Database::keyColumn(f);
    if (index_.isEmpty()) {
        keyColumns_ = primary;
        hasIndex_ = !def_.primaryKey.isEmpty();
    } else {
        for (const IndexDef& index : def_.indexes)
            if (index.name.compare(index_, Qt::CaseInsensitive) == 0)
                for (const QString& f : index.fields)
                    keyColumns_ << Database::keyColumn(f);
        keyColumns_ << primary;
        hasIndex_ = true;
    }
    QStringList columns{QStringLiteral("rowid")};
    for (const FieldDef& f : def_.fields)
        columns << Database::quoted(f.name);
    columns << keyColumns_;
    const QString select = QStringLiteral("SELECT %1 FROM %2 ").arg(columns.join(u','), schemaTable_);

    QStringList order = keyColumns_, orderDesc;
    order << QStringLiteral("rowid");
    for (const QString& c : order)
        orderDesc << c + QStringLiteral(" DESC");
    QStringList params;
    for (int i = 1; i <= order.size(); ++i)
        params << QStringLiteral("?%1").arg(i);
    const QString tuple = order.size() == 1 ? order.first() : u'(' + order.join(u',') + u')';
    const QString values = params.size() == 1 ? params.first() : u'(' + params.join(u',') + u')';
    const QString asc = QStringLiteral(" ORDER BY ") + order.join(u',') + QStringLiteral(" LIMIT 1");
    const QString desc = QStringLiteral(" ORDER BY ") + orderDesc.join(u',') + QStringLiteral(" LIMIT 1");

    auto& c = database_.connection();
    auto make = [&](const QString& sql) { return std::make_unique<sqlite::Statement>(c, sql); };
    try {
        auto made = std::make_unique<Statements>();
        stmts_ = made.get();
        stmts_->keyColumns = keyColumns_;
        stmts_->hasIndex = hasIndex_;
        stmts_->first = make(select + asc);
        stmts_->last = make(select + desc);
        stmts_->next = make(select + QStringLiteral("WHERE %1 > %2").arg(tuple, values) + asc);
        stmts_->prior = make(select + QStringLiteral("WHERE %1 < %2").arg(tuple, values) + desc);
        stmts_->again = make(select + QStringLiteral("WHERE rowid = ?1"));
        const QString nearestColumn = keyColumns_.isEmpty() ? QStringLiteral("rowid") : keyColumns_.first();
        stmts_->nearest = make(select + QStringLiteral("WHERE %1 >= ?1").arg(nearestColumn) + asc);
        stmts_->count = make(QStringLiteral("SELECT count(*) FROM ") + schemaTable_);
        cursors_[index_.toLower()] = std::move(made);
    } catch (const sqlite::Failure& f) {
        stmts_ = nullptr;
        throw DbError(QStringLiteral("Не удалось прочитать таблицу «%1»: %2").arg(def_.fileName, f.message));
    }
}

bool Table::fetch(sqlite::Statement& stmt, Record& out) {
    try {
        bool found = stmt.step();
        if (found) {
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
        stmt.reset();
        return found;
    } catch (const sqlite::Failure& f) {
        stmt.reset();
        if ((f.code & 0xFF) == SQLITE_BUSY)
            throw DbError(QStringLiteral("Таблица «%1» занята другим пользователем").arg(def_.fileName));
        throw DbError(QStringLiteral("Ошибка чтения таблицы «%1»: %2").arg(def_.fileName, f.message));
    }
}

void Table::bindKey(sqlite::Statement& stmt, const Record& from) {
    int i = 1;
    for (int k = 0; k < keyColumns_.size(); ++k)
        stmt.bind(i++, from.key.value(k, QString()));
    stmt.bind(i, from.rowid);
}

bool Table::readFirst(Record& out) {
    return fetch(*stmts_->first, out);
}
bool Table::readLast(Record& out) {
    return fetch(*stmts_->last, out);
}

bool Table::readNext(const Record& from, Record& out) {
    bindKey(*stmts_->next, from);
    return fetch(*stmts_->next, out);
}

bool Table::readPrior(const Record& from, Record& out) {
    bindKey(*stmts_->prior, from);
    return fetch(*stmts_->prior, out);
}

bool Table::readRow(qint64 rowid, Record& out) {
    stmts_->again->bind(1, rowid);
    return fetch(*stmts_->again, out);
}

bool Table::readAgain(const Record& record, Record& out) {
    return readRow(record.rowid, out) && (numbered_ || sameRecord(record, out));
}

// Where row ids may be handed on, a row under the same id is the same record only with the same key (in
// a table without a key: the same values).
bool Table::sameRecord(const Record& shown, const Record& stored) const {
    if (def_.primaryKey.isEmpty()) return shown.values == stored.values;
    for (const QString& f : def_.primaryKey)
        for (int i = 0; i < def_.fields.size(); ++i)
            if (def_.fields[i].name == f && shown.values.value(i) != stored.values.value(i)) return false;
    return true;
}

std::vector<Record> Table::readRows(const Record* from, int count, bool forward) {
    checkActive();
    std::vector<Record> rows;
    Record r;
    bool found =
        from ? (forward ? readNext(*from, r) : readPrior(*from, r)) : (forward ? readFirst(r) : readLast(r));
    while (found && int(rows.size()) < count) {
        rows.push_back(r);
        found = forward ? readNext(rows.back(), r) : readPrior(rows.back(), r);
    }
    return rows;
}

qint64 Table::recordCount() {
    checkActive();
    auto& stmt = *stmts_->count;
    try {
        stmt.step();
        qint64 n = stmt.columnInt(0);
        stmt.reset();
        return n;
    } catch (const sqlite::Failure& f) {
        stmt.reset();
        throw DbError(QStringLiteral("Ошибка чтения таблицы «%1»: %2").arg(def_.fileName, f.message));
    }
}

void Table::setIndexName(const QString& name) {
    checkActive();
    settle();
    if (!name.isEmpty()) {
        bool known = false;
        for (const IndexDef& index : def_.indexes)
            known |= index.name.compare(name, Qt::CaseInsensitive) == 0;
        if (!known) fail(QStringLiteral("Index '%1' not found").arg(name));
    }
    index_ = name;
    prepare();
    Record r;
    if (hasRecord() && readAgain(current(), r))
        showFound(r);
    else
        first();
}

void Table::findNearest(const QString& text) {
    checkActive();
    settle();
    if (!hasIndex_) fail(QStringLiteral("No index currently active"));
    Record r;
    auto& stmt = *stmts_->nearest;
    if (keyColumns_.isEmpty())
        stmt.bind(1, text.toLongLong());
    else
        stmt.bind(1, collation::lowerBound(text));
    if (fetch(stmt, r) || readLast(r))
        showFound(r);
    else
        showRecord(r, false);
}

bool Table::locate(const QString& fieldName, const QVariant& value) {
    checkActive();
    settle();
    Field& field = fieldByName(fieldName);
    QStringList columns{QStringLiteral("rowid")};
    for (const FieldDef& f : def_.fields)
        columns << Database::quoted(f.name);
    columns << keyColumns_;
    QStringList order = keyColumns_;
    order << QStringLiteral("rowid");
    sqlite::Statement stmt(
        database_.connection(),
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1 ORDER BY %4 LIMIT 1")
            .arg(columns.join(u','), schemaTable_, Database::quoted(field.name()), order.join(u',')));
    Record probe;
    probe.values.resize(def_.fields.size());
    probe.values[field.index()] = value;
    stmt.bind(1, storedValue(probe, field.index()));
    Record r;
    if (!fetch(stmt, r)) return false;
    showFound(r);
    return true;
}

bool Table::moveTo(qint64 rowid) {
    checkActive();
    settle();
    Record r;
    if (!readRow(rowid, r)) return false;
    showFound(r);
    return true;
}

QVariant Table::storedValue(const Record& record, int field) const {
    const QVariant& v = record.values.value(field);
    if (v.isNull()) return {};
    switch (def_.fields[field].type) {
    case FieldType::Date:
        return dateformat::isoText(v.toDate());
    case FieldType::AutoInc:
        return v.toLongLong();
    default:
        return v.toString();
    }
}

QString Table::recordName(const Record& record) const {
    // A table without a key is named by its first field.
    TableDef named = def_;
    if (named.primaryKey.isEmpty()) named.primaryKey = QStringList{def_.fields.first().name};
    const QString name = ::recordName(named, def_.fields, record.values);
    // A blank key is a key like any other: the record is named by it, never by its place in the file.
    return name.isEmpty() ? QStringLiteral("с пустым ключом") : u'«' + name + u'»';
}

QString Table::deletedText(const Record& record) const {
    return QStringLiteral("Запись %1 таблицы «%2» удалена другим пользователем")
        .arg(recordName(record), def_.fileName);
}

void Table::lockRecord(const Record& record) {
    if (!database_.locks(def_.fileName).lockRecord(record.rowid))
        throw DbError(QStringLiteral("Запись %1 таблицы «%2» заблокирована другим пользователем")
                          .arg(recordName(record), def_.fileName));
}

void Table::unlockRecord(const Record& record) {
    database_.locks(def_.fileName).unlockRecord(record.rowid);
}

namespace {
[[noreturn]] void storeFailed(const sqlite::Failure& f, const QString& file, const QString& record) {
    switch (f.code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        throw DbError(QStringLiteral("Нарушение ключа: запись %1 уже есть в таблице «%2»").arg(record, file));
    default:
        if ((f.code & 0xFF) == SQLITE_BUSY)
            throw DbError(
                QStringLiteral("Таблица «%1» занята другим пользователем, запись не сохранена").arg(file));
        throw DbError(QStringLiteral("Запись не сохранена в таблицу «%1»: %2").arg(file, f.message));
    }
}
} // namespace

void Table::beginWrite() {
    // A write inside a transaction of the connection's own (a bulk load) is part of that transaction.
    ownWrite_ = sqlite3_get_autocommit(database_.connection().handle()) != 0;
    if (!ownWrite_) return;
    try {
        database_.connection().exec(QStringLiteral("BEGIN"));
    } catch (const sqlite::Failure& f) {
        ownWrite_ = false;
        storeFailed(f, def_.fileName, QString());
    }
}

void Table::commitWrite() {
    if (!ownWrite_) return;
    try {
        database_.connection().exec(QStringLiteral("COMMIT"));
        ownWrite_ = false;
    } catch (const sqlite::Failure& f) {
        storeFailed(f, def_.fileName, QString());
    }
}

void Table::rollbackWrite() noexcept {
    if (!ownWrite_) return;
    ownWrite_ = false;
    try {
        database_.connection().exec(QStringLiteral("ROLLBACK"));
    } catch (const sqlite::Failure&) {
        // The engine rolled back by itself when the failure was one that ends a transaction.
    }
}

qint64 Table::storeNew(const Record& record) {
    QStringList columns, params;
    for (int i = 0; i < def_.fields.size(); ++i) {
        columns << Database::quoted(def_.fields[i].name);
        params << QStringLiteral("?%1").arg(i + 1);
    }
    try {
        auto& c = database_.connection();
        sqlite::Statement stmt(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(schemaTable_, columns.join(u','), params.join(u',')));
        for (int i = 0; i < def_.fields.size(); ++i)
            stmt.bind(i + 1, storedValue(record, i));
        stmt.step();
        return c.lastInsertRowid();
    } catch (const sqlite::Failure& f) {
        storeFailed(f, def_.fileName, recordName(record));
    }
}

void Table::storeChanged(const Record& record) {
    QStringList sets;
    QList<int> bound;
    for (int i = 0; i < def_.fields.size(); ++i) {
        if (def_.fields[i].type == FieldType::AutoInc) continue;
        bound << i;
        sets << QStringLiteral("%1 = ?%2").arg(Database::quoted(def_.fields[i].name)).arg(bound.size());
    }
    try {
        auto& c = database_.connection();
        sqlite::Statement stmt(c, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                      .arg(schemaTable_, sets.join(u','))
                                      .arg(bound.size() + 1));
        for (int k = 0; k < bound.size(); ++k)
            stmt.bind(k + 1, storedValue(record, bound[k]));
        stmt.bind(int(bound.size()) + 1, record.rowid);
        stmt.step();
        if (c.changes() == 0) throw DbError(deletedText(record));
    } catch (const sqlite::Failure& f) {
        storeFailed(f, def_.fileName, recordName(record));
    }
}

void Table::erase(const Record& record) {
    try {
        sqlite::Statement stmt(database_.connection(),
                               QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(schemaTable_));
        stmt.bind(1, record.rowid);
        stmt.step();
    } catch (const sqlite::Failure& f) {
        storeFailed(f, def_.fileName, recordName(record));
    }
}
