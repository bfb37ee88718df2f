#pragma once
// Draws pages one after another onto a paged device, a printer or a PDF writer, taking positions from
// the sheet's physical edge; where the device prints less than the whole sheet, scaled into what it
// prints (SheetFit.h).

#include "PageSink.h"
#include "TextMeasure.h"

#include <QPageLayout>
#include <QPainter>
#include <QString>

class QPagedPaintDevice;

namespace report {

class PageList;

// Sets the device to an A4 sheet of the orientation, painted from the sheet's physical edge (a printer
// in full-page mode, its margins no smaller than its own). Returns why not when the device refuses any
// part of it, in words for the clerk; empty when the sheet is set up.
QString setUpSheet(QPagedPaintDevice& device, QPageLayout::Orientation orientation);

class DeviceWriter : public PageSink {
public:
    // Sets up the sheet (setUpSheet); a writer whose sheet could not be set up draws nothing.
    DeviceWriter(QPagedPaintDevice& device, QPageLayout::Orientation orientation);
    ~DeviceWriter() override;

    const QString& setUpError() const { return setUpError_; }
    // The sheet and the part of it the device prints, in units from the sheet's top-left corner.
    QSizeF sheet() const { return sheet_; }
    QRectF printable() const { return printable_; }
    // The device's unprintable border, in millimetres.
    QMarginsF borderMm() const;

    void addPage(Page&& page) override;
    // Each page is drawn with its centre on the sheet's centre, scaled by `scale` (1: as it is).
    void setScale(double scale) { scale_ = scale; }
    void add(const Page& page);
    bool finish(); // ends the painter; false when the device failed, its first page included
    int pagesDrawn() const { return drawn_; }

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    TextMeasure shapes_; // the lines of pages read back, shaped once for all the pages
    QString setUpError_;
    QSizeF sheet_;
    QRectF printable_;
    double scale_ = 1;
    int drawn_ = 0;
    bool failed_ = false;
};

// False when the sheet could not be set up or the device failed.
bool writePages(QPagedPaintDevice& device, QPageLayout::Orientation orientation, const PageList& pages);

} // namespace report
