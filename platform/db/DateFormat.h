#pragma once
// How dates are shown and read: the program is made for a Russian system, and these are its formats.

#include <QByteArrayView>
#include <QDate>
#include <QString>

namespace dateformat {

inline constexpr const char* shortFormat = "dd.MM.yyyy";
QString shortText(const QDate& date); // 22.12.2026
QString longText(const QDate& date);  // 22 декабря 2026 г.
// Reads day.month.year as typed (blanks or "_" for an open first digit); a blank text is a null date.
// Throws DbError "'%s' is not a valid date" for a text that is no date.
QDate parse(const QString& text);
// The error of a text that is no date: DbError "'%s' is not a valid date".
[[noreturn]] void refuse(const QString& text);
QString isoText(const QDate& date);
QDate fromIso(const QString& text);
// The same for the engine's own bytes, without a text made on the way (a move reads a date per field).
QDate fromIso(QByteArrayView utf8);

} // namespace dateformat
