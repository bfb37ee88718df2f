#include "DeviceWriter.h"

#include "PageList.h"
#include "PagePainter.h"
#include "Units.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPrinter>

namespace report {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("report", text);
}

bool isA4(const QPageLayout& layout, QPageLayout::Orientation orientation) {
    const QSizeF sheet = layout.fullRect(QPageLayout::Millimeter).size();
    const QSizeF a4 = orientation == QPageLayout::Portrait ? QSizeF(210, 297) : QSizeF(297, 210);
    return layout.orientation() == orientation && std::abs(sheet.width() - a4.width()) < 0.5 &&
           std::abs(sheet.height() - a4.height()) < 0.5;
}

QString printerSetUp(QPrinter& printer, QPageLayout::Orientation orientation) {
    const QString name = printer.printerName().isEmpty() ? tr("по умолчанию") : printer.printerName();
    const QString sheet =
        orientation == QPageLayout::Portrait ? tr("книжный лист A4") : tr("альбомный лист A4");
    const auto refused = [&](const QString& what) {
        return tr("Принтер «%1» не принимает %2: %3. Отчёт не напечатан.").arg(name, sheet, what);
    };
    // Painted from the paper's edge whatever the printer's margins: positions are measured from there.
    printer.setFullPage(true);
    if (!printer.setPageSize(QPageSize(QPageSize::A4))) return refused(tr("у него нет бумаги A4"));
    if (!printer.setPageOrientation(orientation)) return refused(tr("он не поворачивает лист"));
    // Margins no smaller than the printer's own, so that it takes the layout as it is; in full-page
    // mode they do not move what is drawn.
    QPageLayout layout = printer.pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(layout.minimumMargins());
    if (!printer.setPageLayout(layout)) return refused(tr("он отклонил размеры листа"));
    const QPageLayout got = printer.pageLayout();
    if (!isA4(got, orientation)) return refused(tr("он напечатал бы лист другого размера"));
    if (printer.pageRect(QPrinter::Millimeter).topLeft() != QPointF(0, 0))
        return refused(tr("он не рисует от края листа"));
    return {};
}

} // namespace

QString setUpSheet(QPagedPaintDevice& device, QPageLayout::Orientation orientation) {
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) return printerSetUp(*printer, orientation);
    QPageLayout layout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!device.setPageLayout(layout) || !isA4(device.pageLayout(), orientation))
        return tr("Не удаётся подготовить лист A4 для печати отчёта.");
    return {};
}

DeviceWriter::DeviceWriter(QPagedPaintDevice& device, QPageLayout::Orientation orientation)
    : device_(device)
    , setUpError_(setUpSheet(device, orientation)) {
    const QPageLayout layout = device.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    sheet_ = full.size() * unitsPerMm;
    // A printer's margins are its own minimum ones (setUpSheet); a PDF's are none.
    const QRectF inked = full.marginsRemoved(layout.margins(QPageLayout::Millimeter));
    printable_ = QRectF(inked.topLeft() * unitsPerMm, inked.size() * unitsPerMm);
}

DeviceWriter::~DeviceWriter() {
    finish();
}

QMarginsF DeviceWriter::borderMm() const {
    return device_.pageLayout().margins(QPageLayout::Millimeter);
}

void DeviceWriter::addPage(Page&& page) {
    add(page);
}

void DeviceWriter::add(const Page& page) {
    if (!setUpError_.isEmpty() || failed_) return;
    if (drawn_ == 0) {
        // A printer that cannot be reached fails here: nothing is drawn, and finish() says so.
        if (!painter_.begin(&device_)) {
            failed_ = true;
            return;
        }
    } else {
        device_.newPage();
    }
    ++drawn_;
    setUnitTransform(painter_, device_.logicalDpiX(), device_.logicalDpiY());
    if (scale_ != 1 || QSizeF(page.width, page.height) != sheet_) {
        painter_.translate(sheet_.width() / 2, sheet_.height() / 2);
        painter_.scale(scale_, scale_);
        painter_.translate(-page.width / 2.0, -page.height / 2.0);
    }
    paintPage(painter_, page, shapes_);
}

bool DeviceWriter::finish() {
    if (failed_) return false;
    if (!painter_.isActive()) return drawn_ == 0;
    return painter_.end();
}

bool writePages(QPagedPaintDevice& device, QPageLayout::Orientation orientation, const PageList& pages) {
    DeviceWriter writer(device, orientation);
    if (!writer.setUpError().isEmpty()) return false;
    for (int i = 0; i < pages.pageCount(); ++i)
        writer.add(*pages.page(i));
    return writer.finish();
}

} // namespace report
