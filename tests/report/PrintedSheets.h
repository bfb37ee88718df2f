#pragma once
// What a print queue wrote, as images of the sheets: PDF through pdftoppm, PostScript through
// Ghostscript, and the raster PCL of the LaserJet driver read here (no PCL reader comes with Debian).
// All at 300 dpi, one grey image per sheet, the paper's top-left corner at the image's origin.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

namespace printed {

inline constexpr double dpi = 300;

QList<QImage> sheets(const QString& path, const QString& workFolder);
// A PDF's sheets as a printer that scales every page by `scale` about the sheet's centre prints them:
// rendered at that fraction of the resolution, each in the middle of a white sheet of the full size.
QList<QImage> scaledSheets(const QString& pdf, const QString& workFolder, double scale);
// The sheet size in millimetres.
QSizeF sizeMm(const QImage& sheet);
// The centre of the ink (pixels darker than mid grey) inside an area in millimetres, in millimetres;
// (-1, -1) when there is no ink.
QPointF inkCentre(const QImage& sheet, const QRectF& areaMm);
// The ink's extent inside an area, in millimetres; empty when there is none.
QRectF inkBounds(const QImage& sheet, const QRectF& areaMm);

// How many ink pixels of `a` inside the area have no ink of `b` within `radius` pixels (a square about
// them): 0 when every mark of `a` is also on `b`, at the same place to that radius.
qint64 unmatchedInk(const QImage& a, const QImage& b, const QRectF& areaMm, int radius);

} // namespace printed
