#pragma once
// The key collation: Russian alphabetical order without regard to case, ё with е, digits before letters,
// with a deterministic tie-break so that distinct texts never compare equal. Every index and the
// nearest-key search use it.

#include <QList>
#include <QString>

struct sqlite3;

namespace collation {

inline constexpr const char* name = "RU_KEY";

int compare(const QString& a, const QString& b);
// Primary weight of one code point: its class in the high bits (other, digit, Latin, Cyrillic, other
// letter), its case-free order below; below 0x810000 for every code point.
char32_t weight(char32_t c);
// The code points compare() sees in a UTF-8 text (a byte order mark at its start included; malformed
// bytes count as themselves).
QList<char32_t> codePoints(const QByteArray& utf8);
// The smallest text that is equal to `text` but for case and ё: a nearest-key search from it finds every
// key that differs from `text` only by the tie-break.
QString lowerBound(const QString& text);
void registerOn(sqlite3* db);
// The engine's comparison callback of two UTF-8 texts, for a host that registers the collation itself
// (the loadable extension).
int compareKeys(void*, int na, const void* a, int nb, const void* b);

} // namespace collation
