/*
 * Builds a line's glyph run from cached single letters and gives up whenever the result could
 * differ from shaping the line whole. compose() first checks each character through letter() and
 * each pair of neighbours through apart(), then adds up the advances to place the glyphs. Both
 * lookups lay text out on first use and keep the answer, refusals included, for the life of the
 * object.
 */
#include "LetterGlyphs.h"

namespace report {

namespace {

// The glyphs of a short text as the line's layout places them, in one run of one font; none otherwise.
struct Laid {
    QGlyphRun run;
    double width = 0, ascent = 0;
};
bool layOut(const QFont& font, const QString& text, Laid& out) {
    const std::optional<LaidLine> line = layOutLine(font, text);
    // Several runs mean the layout split the text, for instance between two fonts, so there is no
    // single run to take glyphs from.
    if (!line || line->runs.size() != 1) return false;
    out = {line->runs.front(), line->width, line->ascent};
    return true;
}

// Characters of the scripts a register writes, left to right, without marks that combine with others.
bool plainLetter(char16_t c) {
    const QChar ch(c);
    // Half of a surrogate pair has no glyph of its own, and a mark depends on the letter before
    // it.
    if (ch.isSurrogate() || ch.isMark() || !(ch.isPrint() || c == u' ')) return false;
    if (ch.direction() != QChar::DirL && ch.direction() != QChar::DirEN && ch.direction() != QChar::DirES &&
        ch.direction() != QChar::DirET && ch.direction() != QChar::DirCS && ch.direction() != QChar::DirON &&
        ch.direction() != QChar::DirWS)
        return false;
    const QChar::Script script = ch.script();
    // Digits and common punctuation belong to the Common script, so a number such as 12.05 passes.
    return script == QChar::Script_Common || script == QChar::Script_Latin ||
           script == QChar::Script_Cyrillic;
}

} // namespace

LetterGlyphs::LetterGlyphs(const QFont& font)
    : font_(font)
    // Underline and strike-out are drawn from the runs' extents: such lines are shaped whole.
    , usable_(!font.underline() && !font.strikeOut() && !font.overline()) {
    Laid laid;
    // The zero serves as a probe: its raw font and ascent become the standard that each letter
    // must match, which keeps out letters taken from a substitute font.
    if (usable_ && layOut(font_, QStringLiteral("0"), laid)) {
        raw_ = laid.run.rawFont();
        ascent_ = laid.ascent;
    } else {
        usable_ = false;
    }
}

const LetterGlyphs::Letter& LetterGlyphs::letter(char16_t c) {
    if (auto it = letters_.constFind(c); it != letters_.constEnd()) return *it;
    Letter l;
    Laid laid;
    if (plainLetter(c) && layOut(font_, QString(QChar(c)), laid) && laid.run.glyphIndexes().size() == 1 &&
        laid.run.rawFont() == raw_ && laid.ascent == ascent_) {
        l.usable = true;
        l.glyph = laid.run.glyphIndexes().front();
        // Layout positions count from the line's top, so taking off the ascent makes them relative
        // to the baseline: with an ascent of 12, a glyph at (0, 12) gets offset (0, 0).
        l.offset = laid.run.positions().front() - QPointF(0, ascent_);
        l.advance = laid.width;
        l.blank = raw_.glyphIndexesForString(QStringLiteral(" \u00a0\t")).contains(l.glyph);
    }
    // The reference is good only until the next insertion into the hash, so callers must not hold
    // it across another lookup.
    return *letters_.insert(c, l);
}

bool LetterGlyphs::apart(char16_t left, char16_t right) {
    const quint32 key = quint32(left) << 16 | right;
    if (auto it = pairs_.constFind(key); it != pairs_.constEnd()) return *it;
    // Copies: looking up the second may move the first.
    const Letter a = letter(left);
    const Letter b = letter(right);
    Laid laid;
    // The comparison is exact on purpose: if kerning draws two letters with advances 7 and 7
    // together to a width of 13, the pair fails and the line is shaped whole.
    bool same = layOut(font_, QString(QChar(left)) + QChar(right), laid) &&
                laid.width == a.advance + b.advance &&
                laid.run.glyphIndexes() == QList<quint32>{a.glyph, b.glyph} &&
                laid.run.positions() ==
                    QList<QPointF>{a.offset + QPointF(0, ascent_), b.offset + QPointF(a.advance, ascent_)};
    return *pairs_.insert(key, same);
}

std::optional<ShapedLine> LetterGlyphs::compose(const QString& line) {
    if (!usable_ || line.isEmpty()) return std::nullopt;
    const char16_t* text = reinterpret_cast<const char16_t*>(line.utf16());
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!letter(text[i]).usable) return std::nullopt;
        if (i > 0 && !apart(text[i - 1], text[i])) return std::nullopt;
    }
    ShapedLine shaped;
    shaped.ascent = ascent_;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(n);
    positions.reserve(n);
    double x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // The first loop has cached every character, so this lookup inserts nothing.
        const Letter& l = letters_[text[i]];
        // A blank adds no glyph but still moves x: with advances 6, 3 and 6, "1 2" puts its digits
        // at 0 and 9 and has width 15.
        if (!l.blank) {
            glyphs << l.glyph;
            positions << l.offset + QPointF(x, ascent_);
        }
        x += l.advance;
    }
    shaped.width = x;
    // A line of blanks alone keeps its width and ascent but gets no run.
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(raw_);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        shaped.runs << run;
    }
    return shaped;
}

} // namespace report
