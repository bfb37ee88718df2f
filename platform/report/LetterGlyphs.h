#pragma once
// A line put together from the glyphs of its characters, each shaped once for a font: the register's
// numbers, dates and names differ from record to record but are made of a few characters, and shaping
// each line whole costs more than drawing it. Only where putting together gives what shaping the line
// gives: every character one glyph of the font itself, and every pair of neighbours shaped together
// exactly as apart (no kerning, no ligature); any other line is shaped whole.

#include "GlyphText.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <optional>

namespace report {

class LetterGlyphs {
public:
    explicit LetterGlyphs(const QFont& font);
    // The line as shapeLine gives it, or none where it is to be shaped whole.
    std::optional<ShapedLine> compose(const QString& line);

private:
    struct Letter {
        bool usable = false;
        bool blank = false; // drawn as nothing: a space
        quint32 glyph = 0;
        QPointF offset; // of the glyph from the letter's place on the baseline
        double advance = 0;
    };
    const Letter& letter(char16_t c);
    bool apart(char16_t left, char16_t right);

    QFont font_;
    bool usable_;
    QRawFont raw_;
    double ascent_ = 0;
    QHash<char16_t, Letter> letters_;
    QHash<quint32, bool> pairs_; // left << 16 | right: whether the pair shapes as its two letters
};

} // namespace report
