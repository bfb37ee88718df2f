#include "Fonts.h"

#include <cmath>

namespace ui {

void installFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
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

} // namespace ui
