#pragma once
// The faces the windows name, mapped to metric-compatible fonts with Cyrillic, and fonts sized in
// pixels at 96 dpi so that layouts do not follow the screen's resolution.

#include <QFont>
#include <QString>

// A face as a window table gives it.
struct FontSpec {
    const char* family = nullptr; // none: the parent's font
    int points = 8;
    bool bold = false;
};

namespace ui {

// "Arial" and "MS Sans Serif" -> Liberation Sans, "Times New Roman" -> Liberation Serif where the
// system lacks the face. Call once at start-up, after the application exists.
void installFontSubstitutions();
// A font of `points` at 96 pixels per inch (8 pt is 11 px).
QFont font(const QString& family, int points, bool bold = false);
QFont font(const FontSpec& spec);
int pixelsForPoints(int points);

} // namespace ui
