#include "JournalPages.h"

namespace journals {

Pages buildPages(QWidget& TabSheet3, QWidget& TabSheet2, TDM& dm) {
    auto* decree = new TDecreePage(TabSheet3, dm);
    auto* letters = new TLettersPage(TabSheet2, dm, *decree->DateTimePicker1);
    return {decree, letters};
}

} // namespace journals
