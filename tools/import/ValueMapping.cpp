#include "ValueMapping.h"

#include "DateFormat.h"
#include "ParadoxTable.h"
#include "Rtf.h"
#include "TableCodePage.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace import {
namespace {

// Dates are shown and stored with four-digit years.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

QString bytesText(const QByteArray& bytes, int codePage) {
    // RTF is stored as it is, one character per byte, so that the codec reads back the very bytes.
    if (rtf::isRtf(bytes)) return QString::fromLatin1(bytes);
    qsizetype end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\0')
        --end;
    return codepage::known(codePage) ? codepage::decode(bytes.constData(), end, codePage)
                                     : QString::fromLatin1(bytes.left(end));
}

QString asText(const QVariant& v, int codePage) {
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return bytesText(v.toByteArray(), codePage);
    case QMetaType::QDate:
        return dateformat::shortText(v.toDate());
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Да") : QStringLiteral("Нет");
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

} // namespace

QVariant storedValue(const FieldDef& field, const QVariant& old, int codePage, QString& reason,
                     QString& blanked) {
    if (!old.isValid()) return {};
    switch (field.type) {
    case FieldType::String: {
        const QString text = asText(old, codePage);
        if (text.isEmpty()) return {};
        if (text.size() > field.size) {
            reason = QStringLiteral("в поле %1 %2 знаков, а в нём помещается %3")
                         .arg(field.name)
                         .arg(text.size())
                         .arg(field.size);
            return {};
        }
        return text;
    }
    case FieldType::Memo: {
        const QString text = asText(old, codePage);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FieldType::Date: {
        QDate date;
        if (old.typeId() == QMetaType::QDate)
            date = old.toDate();
        else if (old.typeId() == QMetaType::QDateTime)
            date = old.toDateTime().date();
        else
            date = QDate::fromString(asText(old, codePage).trimmed(), QStringLiteral("dd.MM.yyyy"));
        if (!date.isValid() || date.year() < kFirstYear || date.year() > kLastYear) {
            blanked = date.isValid() ? QStringLiteral("%1.%2.%3")
                                           .arg(date.day(), 2, 10, QLatin1Char('0'))
                                           .arg(date.month(), 2, 10, QLatin1Char('0'))
                                           .arg(date.year())
                                     : asText(old, codePage);
            return {};
        }
        return dateformat::isoText(date);
    }
    case FieldType::AutoInc: {
        bool ok = false;
        const double number = old.toDouble(&ok);
        if (!ok || number != std::floor(number) || number < 1 || number > 9.0e15) {
            reason =
                QStringLiteral("в поле %1 «%2» — не номер записи").arg(field.name, asText(old, codePage));
            return {};
        }
        return qint64(number);
    }
    }
    return {};
}

} // namespace import
