#pragma once
// The page set-up of a report: A4 in either orientation with 10 mm margins on every side.

#include "Units.h"

#include <QPageLayout>

namespace report {

struct PageSetup {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    Units margin = mm(10.0);

    Units paperWidth() const { return orientation == QPageLayout::Portrait ? mm(210.0) : mm(297.0); }
    Units paperHeight() const { return orientation == QPageLayout::Portrait ? mm(297.0) : mm(210.0); }
    Units printableWidth() const { return paperWidth() - 2 * margin; }
    Units printableHeight() const { return paperHeight() - 2 * margin; }
};

} // namespace report
