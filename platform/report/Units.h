#pragma once
// Lengths of the report engine: integer hundredths of a millimetre, the unit of templates and pages alike.

#include <cmath>

namespace report {

using Units = int; // 0.01 mm

inline constexpr Units unitsPerMm = 100;
inline constexpr double unitsPerInch = 2540.0;
inline constexpr double unitsPerPoint = unitsPerInch / 72.0;

// Templates give millimetres with one decimal; they become whole units exactly.
inline Units mm(double millimetres) {
    return Units(std::lround(millimetres * unitsPerMm));
}
inline double toMm(Units u) {
    return u / double(unitsPerMm);
}

} // namespace report
