#pragma once
// Draws pages one after another onto a paged device, a printer or a PDF writer, taking positions from
// the sheet's physical edge.

#include "PageSink.h"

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

    void addPage(Page&& page) override;
    bool keepsPages() const override { return false; }
    void add(const Page& page);
    // Only pages fromPage..toPage (1-based, counted as they arrive) are drawn; 0, 0 draws all.
    void setRange(int fromPage, int toPage);
    bool finish(); // ends the painter; false when the device failed
    int pagesDrawn() const { return drawn_; }

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    QString setUpError_;
    int seen_ = 0, drawn_ = 0, from_ = 0, to_ = 0;
};

// False when the sheet could not be set up or the device failed.
bool writePages(QPagedPaintDevice& device, QPageLayout::Orientation orientation, const PageList& pages);

} // namespace report
