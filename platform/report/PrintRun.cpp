#include "PrintRun.h"

#include "DeviceWriter.h"
#include "PageList.h"
#include "ReportErrors.h"
#include "ReportRun.h"
#include "ReportTemplate.h"

#include <QCoreApplication>
#include <QPrintEngine>
#include <QPrinter>
#include <QProgressDialog>

namespace report {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("report", text);
}

// Passes pages to the printer and shows how far the run is.
class PrintingSink : public PageSink {
public:
    PrintingSink(DeviceWriter& writer, QProgressDialog& progress)
        : writer_(writer)
        , progress_(progress) {}
    void addPage(Page&& page) override {
        writer_.addPage(std::move(page));
        progress_.setLabelText(tr("Печать страницы %1").arg(writer_.pagesDrawn()));
    }
    void progress(int percent) override {
        if (percent >= 0) progress_.setValue(percent);
    }
    bool keepsPages() const override { return writer_.keepsPages(); }

private:
    DeviceWriter& writer_;
    QProgressDialog& progress_;
};

QPageLayout::Orientation orientationOf(const PrintChoices& c, QPageLayout::Orientation own) {
    return c.orientation.value_or(own);
}

bool failed() {
    showError(tr("Не удаётся напечатать отчёт: принтер недоступен."));
    return false;
}

bool refused(const DeviceWriter& writer) {
    showError(writer.setUpError());
    return false;
}

#ifndef Q_OS_WIN
// Qt's key for the options a CUPS job carries: a list of names and values, one after the other.
constexpr auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Qt hands CUPS a PDF whose fonts are CID TrueType. CUPS turns it into PostScript for a PostScript
// printer with Ghostscript by default, which makes such fonts bitmaps of the driver's resolution
// (stair-stepped text on a finer printer); Poppler's converter keeps them as outline (Type 42) fonts.
void keepOutlineFonts(QPrinter& printer) {
    QStringList options = printer.printEngine()->property(cupsOptions).toStringList();
    options << QStringLiteral("pdftops-renderer") << QStringLiteral("pdftops");
    printer.printEngine()->setProperty(cupsOptions, options);
}
#endif

} // namespace

void preparePrinter(QPrinter& printer, const PrintChoices& choices) {
    if (!choices.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choices.outputFile);
    } else if (!choices.printerName.isEmpty()) {
        printer.setPrinterName(choices.printerName);
    }
#ifndef Q_OS_WIN
    // On Windows the spooler hands the pages to the printer's own driver, which draws the fonts itself.
    if (printer.outputFormat() == QPrinter::NativeFormat) keepOutlineFonts(printer);
#endif
    printer.setCopyCount(std::max(1, choices.copies));
    printer.setFullPage(true);
    // The report carries no title, and neither does its print job.
    printer.setDocName(QString());
}

bool printReport(ReportTemplate& t, QWidget* parent) {
    if (t.running()) return false;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, t.printChoices);
    DeviceWriter writer(printer, orientationOf(t.printChoices, t.pageSetup.orientation));
    if (!writer.setUpError().isEmpty()) return refused(writer);
    QProgressDialog progress(tr("Печать отчёта"), tr("Отмена"), 0, 100, parent);
    progress.setWindowModality(Qt::NonModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setValue(0);
    writer.setRange(t.printChoices.fromPage, t.printChoices.toPage);
    PrintingSink sink(writer, progress);
    RunOptions options;
    options.cancelled = [&] { return progress.wasCanceled(); };
    const RunResult result = runReport(t, sink, options);
    if (result == RunResult::Cancelled) {
        printer.abort();
        return false;
    }
    if (!writer.finish()) return failed();
    return true;
}

bool printPages(const PageList& pages, const PrintChoices& choices, QWidget* parent) {
    if (pages.pageCount() == 0) return true;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, choices);
    const auto first = pages.page(0);
    DeviceWriter writer(printer,
                        first->width > first->height ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!writer.setUpError().isEmpty()) return refused(writer);
    QProgressDialog progress(tr("Печать отчёта"), tr("Отмена"), 0, pages.pageCount(), parent);
    progress.setMinimumDuration(0);
    for (int i = 0; i < pages.pageCount(); ++i) {
        progress.setValue(i);
        QCoreApplication::processEvents();
        if (progress.wasCanceled()) {
            printer.abort();
            return false;
        }
        writer.add(*pages.page(i));
    }
    if (!writer.finish()) return failed();
    return true;
}

} // namespace report
