/*
 * Counts code points but cuts only at grapheme boundaries, so the result may be shorter than the
 * limit.
 */
#include "TextCut.h"

#include <QTextBoundaryFinder>

namespace textcut {

qsizetype characters(const QString& text) {
    qsizetype n = 0;
    for (QChar c : text)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

QString toCharacters(const QString& text, qsizetype size) {
    if (text.size() <= size) return text; // fewer UTF-16 units than the size: fewer characters too
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0, count = 0;
    for (qsizetype next = clusters.toNextBoundary(); next > 0; next = clusters.toNextBoundary()) {
        count += characters(text.mid(kept, next - kept));
        // With size 1, "e" plus a combining accent counts 2 in its first cluster, so nothing is
        // kept.
        if (count > size) break;
        kept = next;
    }
    return text.left(kept);
}

} // namespace textcut
