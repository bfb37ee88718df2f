#include "DeviceWriter.h"

#include "PageList.h"
#include "PagePainter.h"

#include <QPagedPaintDevice>
#include <QPrinter>

namespace report {

DeviceWriter::DeviceWriter(QPagedPaintDevice& device, QPageLayout::Orientation orientation)
    : device_(device) {
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setFullPage(true);
    device_.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

DeviceWriter::~DeviceWriter() {
    finish();
}

void DeviceWriter::setRange(int fromPage, int toPage) {
    from_ = fromPage;
    to_ = toPage;
}

void DeviceWriter::addPage(Page&& page) {
    add(page);
}

void DeviceWriter::add(const Page& page) {
    ++seen_;
    if (from_ > 0 && (seen_ < from_ || (to_ > 0 && seen_ > to_))) return;
    if (drawn_ == 0) {
        if (!painter_.begin(&device_)) return;
    } else {
        device_.newPage();
    }
    ++drawn_;
    setUnitTransform(painter_, device_.logicalDpiX(), device_.logicalDpiY());
    paintPage(painter_, page);
}

bool DeviceWriter::finish() {
    if (!painter_.isActive()) return drawn_ == 0;
    return painter_.end();
}

void writePages(QPagedPaintDevice& device, QPageLayout::Orientation orientation, const PageList& pages) {
    DeviceWriter writer(device, orientation);
    for (int i = 0; i < pages.pageCount(); ++i)
        writer.add(*pages.page(i));
    writer.finish();
}

} // namespace report
