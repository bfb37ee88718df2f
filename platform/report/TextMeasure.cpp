#include "TextMeasure.h"

#include <cmath>

namespace report {

const QFontMetricsF& TextMeasure::metrics(const PageFont& font) {
    const QString key =
        font.family + QChar(u'/') + QString::number(font.size) + QChar(u'/') + QString::number(font.style);
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.insert(key, QFontMetricsF(toQFont(font)));
    return *it;
}

double TextMeasure::width(const PageFont& font, const QString& line) {
    return metrics(font).horizontalAdvance(line);
}

Units TextMeasure::lineHeight(const PageFont& font) {
    return Units(std::ceil(metrics(font).height()));
}

Units TextMeasure::ascent(const PageFont& font) {
    return Units(std::lround(metrics(font).ascent()));
}

} // namespace report
