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

bool Table::readAgain(const Record& record, Record& out) {
    stmts_->again->bind(1, record.rowid);
    return fetch(*stmts_->again, out);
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
    Record unused;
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
    Record probe, r;
    probe.rowid = rowid;
    if (!readAgain(probe, r)) return false;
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
    const QString name = ::recordName(def_, def_.fields, record.values);
    return name.isEmpty() ? QStringLiteral("№ %1").arg(record.rowid) : name;
}

void Table::lockRecord(const Record& record) {
    if (!database_.locks(def_.fileName).lockRecord(record.rowid))
        throw DbError(QStringLiteral("Запись «%1» таблицы «%2» заблокирована другим пользователем")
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
        throw DbError(
            QStringLiteral("Нарушение ключа: запись «%1» уже есть в таблице «%2»").arg(record, file));
    default:
        if ((f.code & 0xFF) == SQLITE_BUSY)
            throw DbError(
                QStringLiteral("Таблица «%1» занята другим пользователем, запись не сохранена").arg(file));
        throw DbError(QStringLiteral("Запись не сохранена в таблицу «%1»: %2").arg(file, f.message));
    }
}
} // namespace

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
        if (c.changes() == 0)
            throw DbError(QStringLiteral("Запись «%1» удалена другим пользователем (таблица «%2»)")
                              .arg(recordName(record), def_.fileName));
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
