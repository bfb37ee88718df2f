#include "Collation.h"

#include <sqlite3.h>

#include <algorithm>

namespace collation {

char32_t weight(char32_t c) {
    enum : char32_t { Other = 0, Digit = 1, Latin = 2, Cyrillic = 3, Letter = 4 };
    auto make = [](char32_t group, char32_t value) { return (group << 21) | value; };
    if (c >= U'0' && c <= U'9') return make(Digit, c);
    if (c >= U'A' && c <= U'Z') return make(Latin, c + 32);
    if (c >= U'a' && c <= U'z') return make(Latin, c);
    if (c == U'ё' || c == U'Ё') return make(Cyrillic, U'е');
    if (c >= U'А' && c <= U'Я') return make(Cyrillic, c + 32);
    if (c >= U'а' && c <= U'я') return make(Cyrillic, c);
    QChar q = (c <= 0xFFFF) ? QChar(char16_t(c)) : QChar();
    if (c <= 0xFFFF && q.isLetter()) return make(Letter, q.toLower().unicode());
    return make(Other, c);
}

namespace {

// Decodes one code point from UTF-8; malformed bytes count as themselves.
char32_t next(const unsigned char*& p, const unsigned char* end) {
    unsigned char b = *p++;
    if (b < 0x80) return b;
    int extra = (b >= 0xF0) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : 0;
    char32_t c = b & (0x3F >> extra);
    for (int i = 0; i < extra && p < end && (*p & 0xC0) == 0x80; ++i)
        c = (c << 6) | (*p++ & 0x3F);
    return c;
}

int compareUtf8(const unsigned char* a, int na, const unsigned char* b, int nb) {
    const unsigned char *pa = a, *ea = a + na, *pb = b, *eb = b + nb;
    int tie = 0;
    while (pa < ea && pb < eb) {
        char32_t ca = next(pa, ea), cb = next(pb, eb);
        char32_t wa = weight(ca), wb = weight(cb);
        if (wa != wb) return wa < wb ? -1 : 1;
        if (tie == 0 && ca != cb) tie = ca < cb ? -1 : 1;
    }
    if (pa < ea) return 1;
    if (pb < eb) return -1;
    return tie;
}

} // namespace

QList<char32_t> codePoints(const QByteArray& utf8) {
    QList<char32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.constData());
    const unsigned char* end = p + utf8.size();
    while (p < end)
        out << next(p, end);
    return out;
}

int compareKeys(void*, int na, const void* a, int nb, const void* b) {
    return compareUtf8(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

int compare(const QString& a, const QString& b) {
    QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compareUtf8(reinterpret_cast<const unsigned char*>(ua.constData()), int(ua.size()),
                       reinterpret_cast<const unsigned char*>(ub.constData()), int(ub.size()));
}

QString lowerBound(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'е' || c == u'Е' || c == u'ё' || c == u'Ё') {
            out += u'Ё';
            continue;
        }
        out += std::min({c.unicode(), c.toUpper().unicode(), c.toLower().unicode()});
    }
    return out;
}

void registerOn(sqlite3* db) {
    sqlite3_create_collation_v2(db, name, SQLITE_UTF8, nullptr, compareKeys, nullptr);
}

} // namespace collation
