/*
 * Wraps one libpq answer and converts its cells to Qt types. The answer has one owner: a move
 * hands the pointer on, and the destructor clears what is left. Counts and names can be asked of
 * an object without an answer, but the cell readers pass the pointer straight to libpq and need an
 * existing row and column.
 */
#include "PgResult.h"

#include "StoredText.h"

#include <libpq-fe.h>

#include <utility>

namespace pg {

Result::Result(pg_result* result)
    : result_(result) {}

Result::~Result() {
    PQclear(result_);
}

Result::Result(Result&& other) noexcept
    : result_(std::exchange(other.result_, nullptr)) {}

Result& Result::operator=(Result&& other) noexcept {
    // The answer held so far passes to `other` and is freed with it, not here.
    std::swap(result_, other.result_);
    return *this;
}

int Result::rows() const {
    return result_ ? PQntuples(result_) : 0;
}

int Result::columns() const {
    return result_ ? PQnfields(result_) : 0;
}

int Result::column(const QString& name) const {
    // Quoted, so that the name is matched as written and not folded to lower case.
    return result_ ? PQfnumber(result_, ('"' + name.toUtf8() + '"').constData()) : -1;
}

QString Result::columnName(int column) const {
    return result_ ? QString::fromUtf8(PQfname(result_, column)) : QString();
}

int Result::parameters() const {
    return result_ ? PQnparams(result_) : 0;
}

qint64 Result::affected() const {
    // PQcmdTuples gives the count as text, empty for a command without one, which converts to 0.
    return result_ ? QByteArray(PQcmdTuples(result_)).toLongLong() : 0;
}

QString Result::command() const {
    return result_ ? QString::fromUtf8(PQcmdStatus(result_)) : QString();
}

bool Result::isNull(int row, int column) const {
    return PQgetisnull(result_, row, column) != 0;
}

QByteArray Result::raw(int row, int column) const {
    return QByteArray(PQgetvalue(result_, row, column), PQgetlength(result_, row, column));
}

QByteArrayView Result::utf8(int row, int column) const {
    return QByteArrayView(PQgetvalue(result_, row, column), PQgetlength(result_, row, column));
}

QString Result::text(int row, int column) const {
    return isNull(row, column) ? QString() : storedText(raw(row, column));
}

qint64 Result::integer(int row, int column) const {
    // NULL has an empty raw value and so reads as 0; isNull tells the two apart.
    return raw(row, column).toLongLong();
}

bool Result::boolean(int row, int column) const {
    return raw(row, column) == "t";
}

QDate Result::date(int row, int column) const {
    return isNull(row, column) ? QDate()
                               : QDate::fromString(QString::fromLatin1(raw(row, column)), Qt::ISODate);
}

// The server sends bytea in text form as "\x" followed by hex digits (bytea_output = hex, the default,
// which the connection sets).
QByteArray Result::bytes(int row, int column) const {
    if (isNull(row, column)) return QByteArray();
    const QByteArray value = raw(row, column);
    // Each pair of digits is one byte: "\x0041" gives the bytes 00 and 41.
    return QByteArray::fromHex(value.startsWith("\\x") ? value.mid(2) : value);
}

} // namespace pg
