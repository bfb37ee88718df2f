#include "DateFormat.h"

#include "DbError.h"

#include <QRegularExpression>

namespace dateformat {

QString shortText(const QDate& date) {
    return date.isValid() ? date.toString(shortFormat) : QString();
}

QString longText(const QDate& date) {
    static const char16_t* months[] = {u"января", u"февраля", u"марта",    u"апреля",  u"мая",    u"июня",
                                       u"июля",   u"августа", u"сентября", u"октября", u"ноября", u"декабря"};
    if (!date.isValid()) return {};
    return QStringLiteral("%1 %2 %3 г.")
        .arg(date.day())
        .arg(QString::fromUtf16(months[date.month() - 1]))
        .arg(date.year());
}

QDate parse(const QString& text) {
    QString t = text;
    t.replace(u'_', u' ');
    // Nothing typed into the mask but its fixed century is no date at all.
    static const QRegularExpression blank(QStringLiteral("^\\s*(\\.\\s*\\.\\s*(20)?\\s*)?$"));
    if (blank.match(t).hasMatch()) return {};
    static const QRegularExpression shape(
        QStringLiteral("^\\s*(\\d{1,2})\\s*\\.\\s*(\\d{1,2})\\s*\\.\\s*(\\d{4})\\s*$"));
    auto m = shape.match(t);
    QDate date;
    if (m.hasMatch()) date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid()) refuse(text);
    return date;
}

void refuse(const QString& text) {
    throw DbError(QStringLiteral("'%1' is not a valid date").arg(text));
}

QString isoText(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QDate fromIso(const QString& text) {
    return QDate::fromString(text, Qt::ISODate);
}

QDate fromIso(QByteArrayView utf8) {
    const auto digits = [&](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (utf8[i] < '0' || utf8[i] > '9') return -1;
            value = value * 10 + (utf8[i] - '0');
        }
        return value;
    };
    if (utf8.size() == 10 && utf8[4] == '-' && utf8[7] == '-') {
        const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
        if (year >= 0 && month >= 0 && day >= 0) return QDate(year, month, day);
    }
    return fromIso(QString::fromUtf8(utf8));
}

} // namespace dateformat
