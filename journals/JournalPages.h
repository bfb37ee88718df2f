#pragma once
// Builds both journal pages on the main window's tab pages once the data module exists. The pages belong
// to their tab pages; the letters page reads the decree page's date picker.

#include "TDecreePage.h"
#include "TLettersPage.h"

namespace journals {

struct Pages {
    TDecreePage* decree;
    TLettersPage* letters;
};

Pages buildPages(QWidget& TabSheet3, QWidget& TabSheet2, TDM& dm);

} // namespace journals
