#include "JournalPages.h"

#include "QuickSearch.h"
#include "TDM.h"

namespace journals {

namespace {

void attach(Edit* edit, Table& journal, const QString& index) {
    if (edit && !edit->findChild<QuickSearch*>(QString(), Qt::FindDirectChildrenOnly))
        new QuickSearch(*edit, journal, index);
}

} // namespace

Pages buildPages(QWidget& TabSheet3, QWidget& TabSheet2, TDM& dm) {
    auto* decree = new TDecreePage(TabSheet3, dm);
    auto* letters = new TLettersPage(TabSheet2, dm, *decree->DateTimePicker1);
    return {decree, letters};
}

void attachQuickSearches(TDecreePage& decree, TLettersPage& letters, TDM& dm) {
    attach(decree.Edit5, dm.Table3, QStringLiteral("na"));
    attach(decree.Edit6, dm.Table3, QString());
    attach(letters.Edit1, dm.Table2, QStringLiteral("na"));
    attach(letters.Edit2, dm.Table2, QString());
    attach(letters.Edit7, dm.Table2, QStringLiteral("Fam"));
}

} // namespace journals
