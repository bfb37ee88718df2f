#pragma once
// The one painter of prepared pages: draws a page's operations on any QPainter whose transform maps
// units to the device, be it the preview, a printer or a PDF file.

#include "Page.h"

#include <QPointF>

class QPainter;

namespace report {

class TextMeasure;

// Scales and moves the painter so that one unit is 0.01 mm on a device of the given resolution, with
// the sheet's top-left corner at origin (device pixels).
void setUnitTransform(QPainter& p, double dpiX, double dpiY, QPointF origin = {});
// Draws on a sheet that is white where nothing has been drawn yet (paper, a new PDF page, the preview's
// sheet): a white box over nothing drawn before it changes nothing there, and is left out.
// A page read back from a file brings its text lines unshaped: `shapes` shapes them as the run did, and
// keeps what it shaped for the pages drawn after it.
void paintPage(QPainter& p, const Page& page, TextMeasure& shapes);
void paintPage(QPainter& p, const Page& page); // with shapes kept for this page alone

} // namespace report
