#include "Query.h"

#include "Database.h"
#include "DateFormat.h"
#include "DbError.h"
#include "ResultSpool.h"
#include "Sqlite.h"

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
        database_.attach(t);
    try {
        stmt_ = std::make_unique<sqlite::Statement>(database_.connection(), sqlText());
    } catch (const sqlite::Failure& f) {
        fail(QStringLiteral("Ошибка в тексте запроса: %1").arg(f.message));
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
        database_.attach(t);
    QStringList steps;
    try {
        sqlite::Statement explain(database_.connection(), QStringLiteral("EXPLAIN QUERY PLAN ") + sqlText());
        while (explain.step())
            steps << explain.column(3).toString();
    } catch (const sqlite::Failure& f) {
        fail(QStringLiteral("Ошибка в тексте запроса: %1").arg(f.message));
    }
    return steps;
}

QStringList Query::paramNames() const {
    QStringList names;
    if (!stmt_) return names;
    for (int i = 1; i <= stmt_->parameterCount(); ++i)
        names << stmt_->parameterName(i).mid(1);
    return names;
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
        stmt_->bind(i + 1, v);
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

// The whole result is read now and the statement reset at once: a statement left open part way would
// hold the read lock on its tables, and every other copy's save would wait for it and fail.
void Query::engineOpen() {
    if (!stmt_) prepare();
    rows_ = std::make_unique<ResultSpool>();
    try {
        QVector<QVariant> values(resultDefs_.size());
        while (stmt_->step()) {
            for (int i = 0; i < resultDefs_.size(); ++i) {
                QVariant v = stmt_->column(i);
                if (!v.isNull() && resultDefs_[i].type != FieldType::AutoInc) v = v.toString();
                values[i] = std::move(v);
            }
            rows_->append(values);
        }
        stmt_->reset();
    } catch (const sqlite::Failure& f) {
        stmt_->reset();
        rows_.reset();
        fail(QStringLiteral("Ошибка выполнения запроса: %1").arg(f.message));
    } catch (const std::exception&) {
        stmt_->reset();
        rows_.reset();
        fail(QStringLiteral("Ошибка выполнения запроса: не удалось записать временный файл"));
    }
}

void Query::engineClose() {
    if (stmt_) stmt_->reset();
    rows_.reset();
    // Parameters are set again by the next run; a closed query keeps its prepared text.
    stmt_.reset();
}

qint64 Query::recordCount() const {
    return rows_ ? rows_->size() : 0;
}

bool Query::readRow(qint64 index, Record& out) {
    if (!rows_ || index < 0 || index >= rows_->size()) return false;
    QVector<QVariant> values;
    try {
        values = rows_->row(index);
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
