#include "Rtf.h"

#include "RtfCharsets.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QStringDecoder>
#include <QTextDocument>

#include <algorithm>

namespace rtf {
namespace {

template <typename Chars> bool startsWithRtf(const Chars& memo) {
    qsizetype i = 0;
    while (i < memo.size() && (memo[i] == ' ' || memo[i] == '\t' || memo[i] == '\r' || memo[i] == '\n'))
        ++i;
    static constexpr char kMagic[] = "{\\rtf";
    for (int k = 0; k < 5; ++k, ++i) {
        if (i >= memo.size() || memo[i] != kMagic[k]) return false;
    }
    return true;
}

void setPlain(QString text, QTextDocument& document) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    // Control characters are no text, and the RTF side drops them too.
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFDD0 || u == 0xFDD1 ||
               u == QChar::ObjectReplacementCharacter;
    });
    document.setPlainText(text);
}

} // namespace

bool isRtf(const QByteArray& memo) {
    return startsWithRtf(memo);
}
bool isRtf(const QString& memo) {
    return startsWithRtf(memo);
}

QByteArray memoBytes(const QString& memo, bool* utf8) {
    const bool wide = std::any_of(memo.cbegin(), memo.cend(), [](QChar c) { return c.unicode() > 0xFF; });
    if (utf8) *utf8 = wide;
    return wide ? memo.toUtf8() : memo.toLatin1();
}

void read(const QByteArray& rtf, QTextDocument& document) {
    RtfReader(document).read(rtf);
}

void read(const QString& rtf, QTextDocument& document, double textSizePerPoint) {
    bool utf8 = false;
    const QByteArray bytes = memoBytes(rtf, &utf8);
    RtfReader reader(document);
    reader.setRawTextIsUtf8(utf8);
    reader.setTextSizePerPoint(textSizePerPoint);
    reader.read(bytes);
}

std::unique_ptr<QTextDocument> readDocument(const QByteArray& rtf) {
    auto document = std::make_unique<QTextDocument>();
    read(rtf, *document);
    return document;
}

void load(const QByteArray& memo, QTextDocument& document) {
    if (isRtf(memo)) {
        read(memo, document);
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(memo);
    if (utf8.hasError()) {
        text.clear();
        text.reserve(memo.size());
        for (char b : memo)
            text += QChar(codepage::decodeByte(uint8_t(b), 1251));
    }
    setPlain(text, document);
}

void load(const QString& memo, QTextDocument& document, double textSizePerPoint) {
    if (isRtf(memo))
        read(memo, document, textSizePerPoint);
    else
        setPlain(memo, document);
}

QByteArray write(const QTextDocument& document) {
    return RtfWriter::write(document);
}

QString writeString(const QTextDocument& document) {
    return QString::fromLatin1(write(document));
}

} // namespace rtf
