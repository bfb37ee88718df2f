#pragma once
// Values of the fields held wholly in the record. Numbers are stored big-endian with the sign bit flipped
// so that bytes sort like values; a field whose bytes are all zero is blank and reads as a null QVariant.
//
// Value types: alpha → QString; date → QDate; time → QTime (invalid when outside the day); timestamp →
// QDateTime in UTC (the file keeps no zone); short, long, autoincrement → qint64; number, money, BCD →
// double; logical → bool; bytes → QByteArray.

#include "ParadoxHeader.h"

#include <QVariant>

namespace paradox {

bool isBlank(const unsigned char* p, int size);

// `codePage` is the code page of alpha fields.
QVariant decodeFixedField(const FieldInfo& field, const unsigned char* p, int codePage);

// The day count of date fields (1 is 1 January of year 1) as a date, and back.
QDate dateFromDayNumber(qint64 days);
qint64 dayNumberOfDate(const QDate& date);

// The decimal digits of a BCD field as text ("-1.23"); exposed for callers that need every digit.
QString bcdText(const unsigned char* p, int decimals);

} // namespace paradox
