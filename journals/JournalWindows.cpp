#include "JournalWindows.h"

#include "Application.h"
#include "QuickSearch.h"
#include "TDM.h"
#include "TDecreePage.h"
#include "TForm26.h"
#include "TForm27.h"
#include "TForm6.h"
#include "TLettersPage.h"

namespace journals {

namespace {

void attach(Edit* edit, Table& journal, const QString& index) {
    if (edit && !edit->findChild<QuickSearch*>(QString(), Qt::FindDirectChildrenOnly))
        new QuickSearch(*edit, journal, index);
}

} // namespace

void attachQuickSearches(TDecreePage& decree, TLettersPage& letters, TDM& dm) {
    attach(decree.Edit5, dm.Table3, QStringLiteral("na"));
    attach(decree.Edit6, dm.Table3, QString());
    attach(letters.Edit1, dm.Table2, QStringLiteral("na"));
    attach(letters.Edit2, dm.Table2, QString());
    attach(letters.Edit7, dm.Table2, QStringLiteral("Fam"));
}

void connectWindows(TDecreePage& decree, TLettersPage& letters, TForm6& Form6, TForm26& Form26,
                    TForm27& Form27) {
    decree.hooks.showCoExecutors = [&Form6] { Application::showModeless(&Form6); };
    decree.hooks.showTable = [&Form27] { Application::showModeless(&Form27); };
    letters.hooks.showCoExecutors = [&Form26] { Application::showModeless(&Form26); };
}

} // namespace journals
