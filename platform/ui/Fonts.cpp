#include "Fonts.h"

#include "FontFaces.h"

#include <cmath>

namespace ui {

void installFontSubstitutions() {
    fontfaces::installSubstitutions();
}

int pixelsForPoints(int points) {
    return int(std::lround(points * 96.0 / 72.0));
}

QFont font(const QString& family, int points, bool bold) {
    QFont f(family);
    f.setPixelSize(pixelsForPoints(points));
    f.setBold(bold);
    return f;
}

QFont font(const FontSpec& spec) {
    return font(QString::fromUtf8(spec.family), spec.points, spec.bold);
}

} // namespace ui
