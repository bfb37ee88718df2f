#include "PrintRun.h"

#include "DeviceWriter.h"
#include "PageStore.h"
#include "ReportErrors.h"
#include "ReportRun.h"
#include "ReportTemplate.h"
#include "SheetFit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPrintEngine>
#include <QPrinter>
#include <QProgressDialog>

namespace report {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("report", text);
}

bool failed() {
    showError(tr("Не удаётся напечатать отчёт: принтер недоступен."));
    return false;
}

QString printerName(const QPrinter& printer) {
    return printer.printerName().isEmpty() ? tr("по умолчанию") : printer.printerName();
}

// The printer's border as the clerk reads it: "слева 6,4 мм, сверху 12,7 мм, ...".
QString borderText(const QMarginsF& mm) {
    const QLocale ru(QLocale::Russian);
    const auto side = [&](double v) { return ru.toString(v, 'f', 1) + QStringLiteral(" мм"); };
    return tr("слева %1, сверху %2, справа %3, снизу %4")
        .arg(side(mm.left()), side(mm.top()), side(mm.right()), side(mm.bottom()));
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

bool printPages(const PageList& pages, const PrintChoices& choices, QWidget* parent) {
    QList<int> listed;
    for (int n = 1; n <= pages.pageCount(); ++n)
        if (choices.pages.isEmpty() || choices.pages.contains(n)) listed << n - 1;
    if (listed.isEmpty()) return true;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, choices);
    const PagePtr first = pages.page(0);
    const QSizeF page(first->width, first->height);
    const auto own = page.width() > page.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    DeviceWriter writer(printer, choices.orientation.value_or(own));
    if (!writer.setUpError().isEmpty()) {
        showError(writer.setUpError());
        return false;
    }
    const double scale = fitScale(pages.markExtent(), page, writer.printable(), writer.sheet());
    if (scale < smallestFit) {
        showError(tr("Принтер «%1» печатает слишком малую часть листа (поля принтера: %2): отчёт на нём не "
                     "уместится. Отчёт не напечатан; выберите другой принтер в настройке принтера.")
                      .arg(printerName(printer), borderText(writer.borderMm())));
        return false;
    }
    writer.setScale(scale);
    QProgressDialog progress(tr("Печать отчёта"), tr("Отмена"), 0, int(listed.size()), parent);
    progress.setMinimumDuration(0);
    // The progress window is brought up to date, and the clerk's cancel looked for, some twenty times a
    // second: drawing it for each of tens of thousands of pages would cost more than the pages.
    QElapsedTimer sinceShown;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (!sinceShown.isValid() || sinceShown.elapsed() >= 50) {
            progress.setValue(int(i));
            progress.setLabelText(tr("Печать страницы %1").arg(listed[i] + 1));
            QCoreApplication::processEvents();
            sinceShown.start();
        }
        if (progress.wasCanceled()) {
            printer.abort();
            return false;
        }
        writer.add(*pages.page(listed[i]));
    }
    if (!writer.finish()) return failed();
    if (scale < 1)
        showNote(tr("Принтер «%1» не печатает у самых краёв листа (поля принтера: %2): чтобы ничего не "
                    "потерялось, страницы отчёта напечатаны уменьшенными до %3 %.")
                     .arg(printerName(printer), borderText(writer.borderMm()))
                     .arg(int(scale * 100)));
    return true;
}

bool printReport(ReportTemplate& t, QWidget* parent) {
    if (t.running()) return false;
    PageStore pages;
    runReport(t, pages);
    return printPages(pages, t.printChoices, parent);
}

} // namespace report
