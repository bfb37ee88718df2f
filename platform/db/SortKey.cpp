#include "SortKey.h"

#include "Collation.h"

namespace collation {

// The key is the primary weights of the text's code points, three bytes each, raised so that their first
// byte is never zero; then one zero byte, which ends the weights before any weight of a longer text; then
// the text in UTF-8. Texts whose weights are equal have as many code points, and UTF-8 bytes order such
// texts as their code points, which is the tie-break of compare().
QByteArray sortKey(const QString& text) {
    // The code points as compare() decodes them from UTF-8: a lone surrogate becomes what compare()
    // sees, and a byte order mark at the start stays a character.
    const QByteArray utf8 = text.toUtf8();
    const QList<char32_t> points = codePoints(utf8);
    QByteArray key;
    key.reserve(points.size() * 3 + 1 + utf8.size());
    for (char32_t c : points) {
        const char32_t w = weight(c) + 0x10000;
        key.append(char(w >> 16)).append(char((w >> 8) & 0xFF)).append(char(w & 0xFF));
    }
    key.append('\0');
    key.append(utf8);
    return key;
}

} // namespace collation
