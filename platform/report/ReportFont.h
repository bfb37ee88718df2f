#pragma once
// A font as templates name it (family, points, style) and as pages hold it (family, size in units, style),
// with the one conversion to a QFont sized in units that every measurement and every device uses.

#include "Units.h"

#include <QFont>
#include <QString>

namespace report {

enum FontStyle : unsigned { Regular = 0, Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double points = 10;
    unsigned style = Regular;
    bool operator==(const ReportFont&) const = default;
};

inline ReportFont arial(double points, unsigned style = Regular) {
    return {QStringLiteral("Arial"), points, style};
}
inline ReportFont times(double points, unsigned style = Regular) {
    return {QStringLiteral("Times New Roman"), points, style};
}

// A font on a page: its size is the em height in units, so that text is laid out once in a unit fine
// enough that no device rounds it differently.
struct PageFont {
    QString family;
    int size = 0; // units
    unsigned style = Regular;
    bool operator==(const PageFont&) const = default;
};

PageFont pageFont(const ReportFont& font);
// The font to measure and draw with; the painter's transform maps units to device pixels.
QFont toQFont(const PageFont& font);

// Where the system lacks them, "Arial" and "MS Sans Serif" are drawn with Liberation Sans, "Times New
// Roman" with Liberation Serif: metric-compatible faces with Cyrillic. Idempotent.
void installFontSubstitutes();

} // namespace report
