#include "Table.h"

#include "Database.h"
#include "DbError.h"
#include "Engine.h"
#include "RecordName.h"

Table::Table(const QString& name, Database& database, const TableDef& def, QObject* parent)
    : Dataset(name, parent)
    , database_(database)
    , def_(def) {
    setFieldDefs(def.fields);
}

Table::~Table() = default;

TableEngine& Table::engine() const {
    return *engine_;
}

void Table::engineOpen() {
    index_.clear();
    try {
        engine_ = database_.engine().openTable(def_);
    } catch (const EngineFailure& f) {
        throw DbError(QStringLiteral("Не удалось прочитать таблицу «%1»: %2").arg(def_.fileName, f.detail));
    }
}

void Table::engineClose() {
    ahead_.clear();
    kept_.drop();
    engine_.reset();
}

void Table::readFailed(const EngineFailure& f) const {
    if (f.kind == EngineFailure::Kind::Busy)
        throw DbError(QStringLiteral("Таблица «%1» занята другим пользователем").arg(def_.fileName));
    throw DbError(QStringLiteral("Ошибка чтения таблицы «%1»: %2").arg(def_.fileName, f.detail));
}

void Table::storeFailed(const EngineFailure& f, const QString& record) const {
    switch (f.kind) {
    case EngineFailure::Kind::KeyViolation:
        throw DbError(
            QStringLiteral("Нарушение ключа: запись %1 уже есть в таблице «%2»").arg(record, def_.fileName));
    case EngineFailure::Kind::Busy:
        throw DbError(QStringLiteral("Таблица «%1» занята другим пользователем, запись не сохранена")
                          .arg(def_.fileName));
    case EngineFailure::Kind::Locked:
        throw DbError(lockedText(record));
    case EngineFailure::Kind::Other:
        break;
    }
    throw DbError(QStringLiteral("Запись не сохранена в таблицу «%1»: %2").arg(def_.fileName, f.detail));
}

std::vector<Record> Table::rows(const Record* from, int count, bool forward) {
    ahead_.clear();
    try {
        return engine().rows(from, count, forward);
    } catch (const EngineFailure& f) {
        readFailed(f);
    }
}

bool Table::oneRow(const Record* from, bool forward, Record& out) {
    std::vector<Record> found = rows(from, 1, forward);
    if (found.empty()) return false;
    out = std::move(found.front());
    return true;
}

bool Table::readFirst(Record& out) {
    return oneRow(nullptr, true, out);
}

bool Table::readLast(Record& out) {
    return oneRow(nullptr, false, out);
}

bool Table::readNext(const Record& from, Record& out) {
    if (readAhead_ <= 1) return oneRow(&from, true, out);
    // Walking on from the record served last: the next of the group, or the next group, larger.
    if (aheadAt_ >= ahead_.size() || aheadFrom_ != from.rowid) {
        const bool walkGoesOn = !ahead_.empty() && aheadFrom_ == from.rowid;
        group_ = walkGoesOn ? std::min(group_ * 2, std::max(readAhead_, largestGroup)) : readAhead_;
        std::vector<Record> group = rows(&from, group_, true);
        ahead_ = std::move(group);
        aheadAt_ = 0;
    }
    if (aheadAt_ >= ahead_.size()) return false;
    out = ahead_[aheadAt_++];
    aheadFrom_ = out.rowid;
    return true;
}

bool Table::readPrior(const Record& from, Record& out) {
    return oneRow(&from, false, out);
}

bool Table::readAgain(const Record& record, Record& out) {
    ahead_.clear();
    try {
        return engine().row(record.rowid, out) && (engine().numbered() || sameRecord(record, out));
    } catch (const EngineFailure& f) {
        readFailed(f);
    }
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
    if (const std::vector<Record>* all = from ? nullptr : keptRows()) {
        const size_t n = std::min(all->size(), size_t(std::max(count, 0)));
        if (forward) return {all->begin(), all->begin() + qsizetype(n)};
        return {all->rbegin(), all->rbegin() + qsizetype(n)};
    }
    return rows(from, count, forward);
}

const std::vector<Record>* Table::keptRows() {
    if (!def_.kept) return nullptr;
    std::optional<qint64> mark;
    try {
        mark = database_.engine().changeMark(def_);
    } catch (const EngineFailure& f) {
        readFailed(f);
    }
    if (!mark) return nullptr;
    return kept_.rows(index_, *mark, [this](int count) { return rows(nullptr, count, true); });
}

void Table::setReadAhead(int records) {
    readAhead_ = records;
    ahead_.clear();
}

qint64 Table::recordCount() {
    checkActive();
    try {
        return engine().count();
    } catch (const EngineFailure& f) {
        throw DbError(QStringLiteral("Ошибка чтения таблицы «%1»: %2").arg(def_.fileName, f.detail));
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
    ahead_.clear();
    try {
        engine().useIndex(index_);
    } catch (const EngineFailure& f) {
        throw DbError(QStringLiteral("Не удалось прочитать таблицу «%1»: %2").arg(def_.fileName, f.detail));
    }
    Record r;
    if (hasRecord() && readAgain(current(), r))
        showFound(r);
    else
        first();
}

void Table::findNearest(const QString& text) {
    checkActive();
    settle();
    if (!def_.ordered(index_)) fail(QStringLiteral("No index currently active"));
    Record r;
    bool found = false;
    ahead_.clear();
    try {
        found = engine().nearest(text, r);
    } catch (const EngineFailure& f) {
        readFailed(f);
    }
    if (found || readLast(r))
        showFound(r);
    else
        showRecord(r, false);
}

bool Table::locate(const QString& fieldName, const QVariant& value) {
    checkActive();
    settle();
    Field& field = fieldByName(fieldName);
    Record r;
    ahead_.clear();
    if (const std::vector<Record>* all = keptRows()) {
        const Record* found = KeptRows::find(*all, field.index(), def_.fields[field.index()].type, value);
        if (!found) return false;
        r = *found;
    } else {
        try {
            if (!engine().locate(field.index(), value, r)) return false;
        } catch (const EngineFailure& f) {
            readFailed(f);
        }
    }
    showFound(r);
    return true;
}

bool Table::moveTo(qint64 rowid) {
    checkActive();
    settle();
    Record r;
    ahead_.clear();
    try {
        if (!engine().row(rowid, r)) return false;
    } catch (const EngineFailure& f) {
        readFailed(f);
    }
    showFound(r);
    return true;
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
    bool locked = false;
    try {
        locked = engine().lockRecord(record.rowid);
    } catch (const EngineFailure& f) {
        readFailed(f);
    }
    if (!locked) throw DbError(lockedText(recordName(record)));
}

QString Table::lockedText(const QString& record) const {
    return QStringLiteral("Запись %1 таблицы «%2» заблокирована другим пользователем")
        .arg(record, def_.fileName);
}

void Table::unlockRecord(const Record& record) {
    engine().unlockRecord(record.rowid);
}

void Table::beginWrite() {
    ahead_.clear();
    try {
        engine().beginWrite();
    } catch (const EngineFailure& f) {
        storeFailed(f, QString());
    }
}

void Table::commitWrite() {
    try {
        engine().commitWrite();
    } catch (const EngineFailure& f) {
        storeFailed(f, QString());
    }
}

void Table::commitAndUnlock(const Record& record) {
    try {
        engine().commitAndUnlock(record.rowid);
    } catch (const EngineFailure& f) {
        storeFailed(f, QString());
    }
}

void Table::rollbackWrite() noexcept {
    engine().rollbackWrite();
}

qint64 Table::storeNew(const Record& record) {
    try {
        return engine().insert(record);
    } catch (const EngineFailure& f) {
        storeFailed(f, recordName(record));
    }
}

void Table::storeChanged(const Record& record) {
    bool stored = false;
    try {
        stored = engine().update(record);
    } catch (const EngineFailure& f) {
        storeFailed(f, recordName(record));
    }
    if (!stored) throw DbError(deletedText(record));
}

void Table::erase(const Record& record) {
    try {
        engine().erase(record.rowid);
    } catch (const EngineFailure& f) {
        storeFailed(f, recordName(record));
    }
}
