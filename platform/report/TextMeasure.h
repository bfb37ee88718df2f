#pragma once
// Measures text in units with the same fonts every device draws with, so that a box sized here fits its
// text on the screen, in a PDF and on paper alike.

#include "ReportFont.h"

#include <QFontMetricsF>
#include <QHash>
#include <memory>
#include <vector>

namespace report {

class LetterGlyphs;
struct ShapedLine;

class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();

    double width(const PageFont& font, const QString& line);
    // The line as it is measured and drawn. The values a register repeats (dates, names, types) are
    // shaped once for the run.
    std::shared_ptr<const ShapedLine> shape(const PageFont& font, const QString& line);
    Units lineHeight(const PageFont& font);
    Units ascent(const PageFont& font);

private:
    struct Face {
        PageFont key;
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, std::shared_ptr<const ShapedLine>> lines;
        std::shared_ptr<LetterGlyphs> letters;
    };
    Face& face(const PageFont& font);
    std::vector<Face> faces_; // the few fonts of a template, looked through in order
    qsizetype shapedLines_ = 0;
};

} // namespace report
