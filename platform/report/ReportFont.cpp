#include "ReportFont.h"

#include "FontFaces.h"

namespace report {

PageFont pageFont(const ReportFont& font) {
    return {font.family, int(std::lround(font.points * unitsPerPoint)), font.style};
}

QFont toQFont(const PageFont& font) {
    QFont f(font.family);
    f.setPixelSize(std::max(1, font.size));
    f.setBold(font.style & Bold);
    f.setItalic(font.style & Italic);
    f.setUnderline(font.style & Underline);
    f.setStrikeOut(font.style & StrikeOut);
    // At sizes of hundreds of units hinting could only move glyphs off their design positions.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

void installFontSubstitutes() {
    fontfaces::installSubstitutions();
}

} // namespace report
