// Units shared by the RTF reader and writer: RTF measures indents in twips (1/1440 inch) and font
// sizes in half-points; QTextDocument margins are in pixels at 96 dpi.
#pragma once

#include <cmath>

namespace rtf {

constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch / 96 pixels per inch

inline double twipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}
inline int pixelsToTwips(double pixels) {
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel));
}

// The font size RTF assumes before any \fs: 12 points.
constexpr int kDefaultHalfPoints = 24;

} // namespace rtf
