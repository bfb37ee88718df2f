#pragma once
// How a report's pages go onto a device's sheet: each page's centre on the sheet's centre, scaled down
// about it just enough that every mark of the report lies in the area the device prints. The same scale
// serves every page of one print.

#include <QRectF>
#include <QSizeF>

namespace report {

// Below this the printed page would no longer be the form: such a printer is refused.
inline constexpr double smallestFit = 0.5;

// The scale (at most 1) at which `marks`, on a page of `page` size centred on a sheet of `sheet` size,
// lie within `printable` of the sheet; all in one unit, from the top-left corners. 0 when no scale
// brings them in.
double fitScale(const QRectF& marks, const QSizeF& page, const QRectF& printable, const QSizeF& sheet);

} // namespace report
