#pragma once
// Helpers shared by the reader tests: where the sample tables are, reading a file, showing a value.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTime>
#include <QVariant>

namespace testdata {

inline QString path(const QString& relative) {
    return qEnvironmentVariable("VEDOMIR_TESTDATA") + QStringLiteral("/paradox/") + relative;
}

inline QByteArray bytes(const QString& relative) {
    QFile f(path(relative));
    if (!f.open(QIODevice::ReadOnly)) qFatal("sample table %s is missing", qPrintable(path(relative)));
    return f.readAll();
}

// "type:value" with the value in a form fixed by the test, not by QVariant's own conversions.
inline QString show(const QVariant& v) {
    if (!v.isValid()) return QStringLiteral("blank");
    switch (v.typeId()) {
    case QMetaType::QString:
        return QStringLiteral("text:") + v.toString();
    case QMetaType::QDate:
        return QStringLiteral("date:") + v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return QStringLiteral("time:") + v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::QDateTime:
        return QStringLiteral("timestamp:") +
               v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::LongLong:
        return QStringLiteral("int:") + QString::number(v.toLongLong());
    case QMetaType::Double:
        return QStringLiteral("number:") + QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return QStringLiteral("bool:") + (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    case QMetaType::QByteArray:
        return QStringLiteral("bytes:") + QString::fromLatin1(v.toByteArray().toHex());
    default:
        return QStringLiteral("other:") + QString::fromLatin1(v.typeName());
    }
}

// Replaces bytes of `data` at `offset`.
inline QByteArray patched(QByteArray data, qsizetype offset, const QByteArray& with) {
    data.replace(offset, with.size(), with);
    return data;
}

inline QByteArray littleEndian(quint64 v, int size) {
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
    return out;
}
inline QByteArray le16(int v) {
    return littleEndian(quint64(v), 2);
}
inline QByteArray le32(quint32 v) {
    return littleEndian(v, 4);
}

} // namespace testdata
