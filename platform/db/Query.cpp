#include "Query.h"

#include "Database.h"
#include "DateFormat.h"
#include "DbError.h"
#include "Engine.h"
#include "QueryReader.h"

#include <QDate>

Query::Query(const QString& name, Database& database, QObject* parent)
    : Dataset(name, parent)
    , database_(database) {}

Query::~Query() = default;

void Query::setSql(const QStringList& lines) {
    close();
    stmt_.reset();
    sql_ = lines;
}

void Query::prepare() {
    if (active()) close();
    for (const TableDef& t : tables_)
        database_.engine().reach(t);
    try {
        stmt_ = database_.engine().prepareQuery(sqlText());
    } catch (const EngineFailure& f) {
        fail(QStringLiteral("Ошибка в тексте запроса: %1").arg(f.detail));
    }
    resultDefs_ = declared_;
    if (resultDefs_.isEmpty()) {
        for (int c = 0; c < stmt_->columnCount(); ++c) {
            const QString column = stmt_->columnName(c);
            FieldDef def{column, FieldType::String, 0, {}};
            for (const TableDef& t : tables_)
                if (const FieldDef* f = t.find(column)) {
                    def = *f;
                    break;
                }
            resultDefs_ << def;
        }
    }
    setFieldDefs(resultDefs_);
}

QStringList Query::plan() {
    for (const TableDef& t : tables_)
        database_.engine().reach(t);
    try {
        return database_.engine().plan(sqlText());
    } catch (const EngineFailure& f) {
        fail(QStringLiteral("Ошибка в тексте запроса: %1").arg(f.detail));
    }
}

QStringList Query::paramNames() const {
    return stmt_ ? stmt_->parameterNames() : QStringList();
}

void Query::setParam(const QString& name, const QVariant& value) {
    if (!stmt_) prepare();
    const QStringList names = paramNames();
    bool known = false;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) != 0) continue;
        known = true;
        QVariant v = value;
        if (value.typeId() == QMetaType::QDate) v = dateformat::isoText(value.toDate());
        bound_.removeIf([&](const auto& b) { return b.first == i + 1; });
        bound_ << qMakePair(i + 1, v);
    }
    if (!known) fail(QStringLiteral("Параметр «%1» в запросе не найден").arg(name));
}

void Query::run(const QList<QPair<QString, QVariant>>& params) {
    close();
    prepare();
    for (const auto& [name, value] : params)
        setParam(name, value);
    open();
}

// The text runs again on a reader connection (see QueryReader), to its end, while the first rows are
// shown: a statement of the clerk's own connection left open part way would hold the read lock on its
// tables, and every other copy's save would wait for it and fail. Open waits for the first row, so a text
// that cannot run fails here. The copy's own statement gives the result's columns and parameter names.
void Query::engineOpen() {
    if (!stmt_) prepare();
    reader_ =
        std::make_unique<QueryReader>(database_, QueryReader::Text{sqlText(), tables_, bound_, resultDefs_});
    try {
        Record first;
        readRow(0, first);
    } catch (...) {
        reader_.reset();
        throw;
    }
}

void Query::engineClose() {
    reader_.reset();
    // The next run sets the parameters again and prepares the text anew (after a lost link to the server
    // the connection may be another).
    stmt_.reset();
    bound_.clear();
}

qint64 Query::recordCount() const {
    try {
        return reader_ ? reader_->rows().size() : 0;
    } catch (const ResultSpool::Failed& f) {
        fail(f.message);
    }
}

qint64 Query::recordCountIfRead() const {
    return reader_ ? reader_->rows().sizeIfWhole() : 0;
}

bool Query::readRow(qint64 index, Record& out) {
    if (!reader_ || index < 0) return false;
    QVector<QVariant> values;
    try {
        if (!reader_->rows().row(index, values)) return false;
    } catch (const ResultSpool::Failed& f) {
        fail(f.message);
    } catch (const std::exception&) {
        fail(QStringLiteral("Ошибка выполнения запроса: не удалось прочитать временный файл"));
    }
    for (int i = 0; i < resultDefs_.size() && i < values.size(); ++i)
        if (!values[i].isNull() && resultDefs_[i].type == FieldType::Date)
            values[i] = dateformat::fromIso(values[i].toString());
    out.rowid = index;
    out.values = std::move(values);
    out.key.clear();
    return true;
}

bool Query::readFirst(Record& out) {
    return readRow(0, out);
}
bool Query::readLast(Record& out) {
    return readRow(recordCount() - 1, out);
}
bool Query::readNext(const Record& from, Record& out) {
    return readRow(from.rowid + 1, out);
}
bool Query::readPrior(const Record& from, Record& out) {
    return readRow(from.rowid - 1, out);
}

bool Query::readAgain(const Record& record, Record& out) {
    out = record;
    return true;
}
