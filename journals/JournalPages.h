#pragma once
// Builds both journal pages on the main window's tab pages once the data module exists, and attaches the
// quick searches of their "Поиск" boxes. The pages belong to their tab pages; the letters page reads the
// decree page's date picker.

#include "TDecreePage.h"
#include "TLettersPage.h"

namespace journals {

struct Pages {
    TDecreePage* decree;
    TLettersPage* letters;
};

Pages buildPages(QWidget& TabSheet3, QWidget& TabSheet2, TDM& dm);

// Edit5, Edit6 on the decree page; Edit1, Edit2, Edit7 on the letters page. An edit that already has its
// search keeps it.
void attachQuickSearches(TDecreePage& decree, TLettersPage& letters, TDM& dm);

} // namespace journals
