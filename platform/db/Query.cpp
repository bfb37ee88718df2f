#include "Query.h"

#include "Database.h"
#include "DateFormat.h"
#include "DbError.h"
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
    bound_.clear();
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
    bound_.append({name, value});
}

void Query::run(const QList<QPair<QString, QVariant>>& params) {
    close();
    prepare();
    for (const auto& [name, value] : params)
        setParam(name, value);
    open();
}

void Query::engineOpen() {
    if (!stmt_) prepare();
    position_ = -1;
}

void Query::engineClose() {
    if (stmt_) stmt_->reset();
    position_ = -1;
    // Parameters are set again by the next run; a closed query keeps its prepared text.
    stmt_.reset();
}

bool Query::step(Record& out) {
    try {
        if (!stmt_->step()) return false;
    } catch (const sqlite::Failure& f) {
        fail(QStringLiteral("Ошибка выполнения запроса: %1").arg(f.message));
    }
    ++position_;
    out.rowid = position_;
    out.values.resize(resultDefs_.size());
    for (int i = 0; i < resultDefs_.size(); ++i) {
        QVariant v = stmt_->column(i);
        if (!v.isNull() && resultDefs_[i].type == FieldType::Date)
            v = dateformat::fromIso(v.toString());
        else if (!v.isNull() && resultDefs_[i].type != FieldType::AutoInc)
            v = v.toString();
        out.values[i] = v;
    }
    return true;
}

// Moves the statement to the row of the given number by stepping from the start when it must go back.
bool Query::seek(qint64 position, Record& out) {
    if (position < 0) return false;
    if (position <= position_) {
        stmt_->reset();
        const auto params = bound_;
        bound_.clear();
        for (const auto& [name, value] : params)
            setParam(name, value);
        position_ = -1;
    }
    while (position_ < position)
        if (!step(out)) return false;
    return true;
}

bool Query::readFirst(Record& out) {
    return seek(0, out);
}

bool Query::readLast(Record& out) {
    Record r;
    if (!seek(0, r)) return false;
    out = r;
    while (step(r))
        out = r;
    // The statement is past its end now; the next read steps back from the start.
    position_ = out.rowid + 1;
    return true;
}

bool Query::readNext(const Record& from, Record& out) {
    return seek(from.rowid + 1, out);
}
bool Query::readPrior(const Record& from, Record& out) {
    return seek(from.rowid - 1, out);
}

bool Query::readAgain(const Record& record, Record& out) {
    out = record;
    return true;
}
