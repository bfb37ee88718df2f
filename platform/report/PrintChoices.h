#pragma once
// What printer set-up chose for a template: kept with the template for its later runs until the program ends.

#include <QPageLayout>
#include <QPageRanges>
#include <QString>
#include <optional>

namespace report {

struct PrintChoices {
    QString printerName; // empty: the system's default printer
    int copies = 1;
    std::optional<QPageLayout::Orientation> orientation; // none: the template's own
    QPageRanges pages;                                   // the pages to print, as listed; none: every page
    QString outputFile; // a PDF file instead of a printer, for checks of the printed pages
};

} // namespace report
