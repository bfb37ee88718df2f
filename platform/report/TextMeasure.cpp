#include "TextMeasure.h"

#include "GlyphText.h"
#include "LetterGlyphs.h"

#include <cmath>

namespace report {

namespace {
// Lines kept shaped at the most: a register's repeated values and more, not a whole register's text.
constexpr qsizetype keptLines = 4096;
} // namespace

TextMeasure::TextMeasure() = default;
TextMeasure::~TextMeasure() = default;

TextMeasure::Face& TextMeasure::face(const PageFont& font) {
    for (Face& f : faces_)
        if (f.key == font) return f;
    const QFont f = toQFont(font);
    return faces_.emplace_back(Face{font, f, QFontMetricsF(f), {}, std::make_shared<LetterGlyphs>(f)});
}

std::shared_ptr<const ShapedLine> TextMeasure::shape(const PageFont& font, const QString& line) {
    Face& f = face(font);
    if (auto it = f.lines.constFind(line); it != f.lines.constEnd()) return *it;
    if (shapedLines_ >= keptLines) {
        for (Face& each : faces_)
            each.lines.clear();
        shapedLines_ = 0;
    }
    std::optional<ShapedLine> composed = f.letters->compose(line);
    auto shaped =
        std::make_shared<const ShapedLine>(composed ? std::move(*composed) : shapeLine(f.font, line));
    f.lines.insert(line, shaped);
    ++shapedLines_;
    return shaped;
}

double TextMeasure::width(const PageFont& font, const QString& line) {
    return shape(font, line)->width;
}

Units TextMeasure::lineHeight(const PageFont& font) {
    return Units(std::ceil(face(font).metrics.height()));
}

Units TextMeasure::ascent(const PageFont& font) {
    return Units(std::lround(face(font).metrics.ascent()));
}

} // namespace report
