#include "ValueDecoder.h"

#include "TableCodePage.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstring>

namespace paradox {
namespace {

constexpr qint64 kJulianDayOfDayZero = 1721425; // day 1 is 0001-01-01
constexpr qint64 kMsPerDay = 86400000;

quint64 bigEndian(const unsigned char* p, int n) {
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Integers: two's complement with the top bit flipped.
qint64 flippedInteger(const unsigned char* p, int n) {
    const int bits = 8 * n;
    const quint64 raw = bigEndian(p, n) ^ (quint64(1) << (bits - 1));
    const quint64 sign = quint64(1) << (bits - 1);
    return qint64(raw ^ sign) - qint64(sign); // sign-extend
}

// Doubles: positive values have the top bit set, negative values have every bit inverted.
double flippedDouble(const unsigned char* p) {
    quint64 raw = bigEndian(p, 8);
    if (raw & (quint64(1) << 63))
        raw &= ~(quint64(1) << 63);
    else
        raw = ~raw;
    double value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

} // namespace

bool isBlank(const unsigned char* p, int size) {
    for (int i = 0; i < size; ++i)
        if (p[i] != 0) return false;
    return true;
}

QDate dateFromDayNumber(qint64 days) {
    return QDate::fromJulianDay(days + kJulianDayOfDayZero);
}

qint64 dayNumberOfDate(const QDate& date) {
    return date.toJulianDay() - kJulianDayOfDayZero;
}

QString bcdText(const unsigned char* p, int decimals) {
    const bool negative = (p[0] & 0x80) == 0;
    const unsigned char mask = negative ? 0x0F : 0x00;
    if (decimals > 32) decimals = 32;
    char digits[32];
    bool junk = false;
    for (int i = 0; i < 32; ++i) {
        const unsigned char byte = p[1 + i / 2];
        int nibble = ((i % 2 == 0) ? (byte >> 4) : (byte & 0x0F)) ^ mask;
        // Some writers leave non-digits in the unused tail; the number ends there.
        if (nibble > 9) junk = true;
        digits[i] = junk ? '0' : char('0' + nibble);
    }
    const int intDigits = 32 - decimals;
    int first = 0;
    while (first < intDigits - 1 && digits[first] == '0')
        ++first;
    QString text;
    text.reserve(36);
    if (negative) text += QLatin1Char('-');
    if (intDigits == 0)
        text += QLatin1Char('0');
    else
        text += QLatin1String(digits + first, intDigits - first);
    int last = 32;
    while (last > intDigits && digits[last - 1] == '0')
        --last;
    if (last > intDigits) {
        text += QLatin1Char('.');
        text += QLatin1String(digits + intDigits, last - intDigits);
    }
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

QVariant decodeFixedField(const FieldInfo& field, const unsigned char* p, int codePage) {
    if (isBlank(p, field.width)) return {};
    switch (field.type) {
    case FieldType::Alpha: {
        const auto len = qstrnlen(reinterpret_cast<const char*>(p), field.width);
        return codepage::decode(reinterpret_cast<const char*>(p), qsizetype(len), codePage);
    }
    case FieldType::Short:
        return flippedInteger(p, 2);
    case FieldType::Long:
    case FieldType::AutoInc:
        return flippedInteger(p, 4);
    case FieldType::Date:
        return dateFromDayNumber(flippedInteger(p, 4));
    case FieldType::Time: {
        const qint64 ms = flippedInteger(p, 4);
        if (ms < 0 || ms >= kMsPerDay) return QTime();
        return QTime::fromMSecsSinceStartOfDay(int(ms));
    }
    case FieldType::Timestamp: {
        const double value = flippedDouble(p);
        // Beyond ±2^53 ms nothing is a real moment; such a value reads as an invalid timestamp.
        if (!(value > -9.0e15 && value < 9.0e15)) return QDateTime();
        const qint64 ms = qint64(value);
        const qint64 day = floorDiv(ms, kMsPerDay);
        const qint64 inDay = ms - day * kMsPerDay;
        return QDateTime(dateFromDayNumber(day), QTime::fromMSecsSinceStartOfDay(int(inDay)),
                         QTimeZone::utc());
    }
    case FieldType::Number:
    case FieldType::Money:
        return flippedDouble(p);
    case FieldType::Logical:
        return (p[0] & 0x7F) != 0;
    case FieldType::Bcd:
        return bcdText(p, p[0] & 0x3F).toDouble();
    case FieldType::Bytes:
        return QByteArray(reinterpret_cast<const char*>(p), field.width);
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        break;
    }
    return {};
}

} // namespace paradox
