#pragma once
// A text as the engine stored it, decoded from UTF-8 character for character: Qt's own decoding drops a
// byte order mark at the start of a text, which would give back another text than the one saved (and
// one whose key differs from the key stored with it).

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

inline QString storedText(QByteArrayView utf8) {
    // Most texts have no mark to keep: Qt's quick path decodes them.
    if (utf8.size() < 3 || uchar(utf8[0]) != 0xEF || uchar(utf8[1]) != 0xBB || uchar(utf8[2]) != 0xBF)
        return QString::fromUtf8(utf8);
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decode(utf8);
}
