#pragma once
// Measures text in units with the same fonts every device draws with, so that a box sized here fits its
// text on the screen, in a PDF and on paper alike.

#include "ReportFont.h"

#include <QFontMetricsF>
#include <QHash>

namespace report {

class TextMeasure {
public:
    double width(const PageFont& font, const QString& line);
    Units lineHeight(const PageFont& font);
    Units ascent(const PageFont& font);

private:
    const QFontMetricsF& metrics(const PageFont& font);
    QHash<QString, QFontMetricsF> cache_;
};

} // namespace report
