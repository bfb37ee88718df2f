#pragma once
// What printer set-up chose for a template: kept with the template for its later runs until the program ends.

#include <QPageLayout>
#include <QString>
#include <optional>

namespace report {

struct PrintChoices {
    QString printerName; // empty: the system's default printer
    int copies = 1;
    std::optional<QPageLayout::Orientation> orientation; // none: the template's own
    int fromPage = 0, toPage = 0;                        // 0, 0: all pages
    QString outputFile; // a PDF file instead of a printer, for checks of the printed pages
};

} // namespace report
