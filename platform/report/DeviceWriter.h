#pragma once
// Draws pages one after another onto a paged device, a printer or a PDF writer, taking positions from
// the sheet's physical edge.

#include "PageSink.h"

#include <QPageLayout>
#include <QPainter>

class QPagedPaintDevice;

namespace report {

class PageList;

class DeviceWriter : public PageSink {
public:
    // Sets the device to A4 of the orientation, with no margins; for a printer also full-page mode.
    DeviceWriter(QPagedPaintDevice& device, QPageLayout::Orientation orientation);
    ~DeviceWriter() override;

    void addPage(Page&& page) override;
    void add(const Page& page);
    // Only pages fromPage..toPage (1-based, counted as they arrive) are drawn; 0, 0 draws all.
    void setRange(int fromPage, int toPage);
    bool finish(); // ends the painter; false when the device failed
    int pagesDrawn() const { return drawn_; }

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    int seen_ = 0, drawn_ = 0, from_ = 0, to_ = 0;
};

void writePages(QPagedPaintDevice& device, QPageLayout::Orientation orientation, const PageList& pages);

} // namespace report
