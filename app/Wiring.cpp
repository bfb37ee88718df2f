#include "Wiring.h"

#include "JournalPages.h"
#include "NumberTransfer.h"
#include "Preview.h"
#include "Program.h"
#include "TOutgoingPage.h"
#include "WindowOwner.h"

namespace program {

namespace {

std::function<void()> modal(QWidget* window) {
    return [window] { Application::showModal(window); };
}

std::function<void()> modeless(QWidget* window) {
    return [window] { Application::showModeless(window); };
}

} // namespace

void wire(Program& p) {
    TForm1::Hooks& menu = p.Form1->hooks;
    menu.showLettersQuery = modal(p.Form17.get());
    menu.showDecreeQuery = modal(p.Form18.get());
    menu.showExecutors = modal(p.Form3.get());
    menu.showCurators = modal(p.Form4.get());
    menu.showDocumentTypes = modal(p.Form10.get());
    menu.showOrganisations = modal(p.Form15.get());
    menu.showAbout = modeless(p.Form8.get());

    TDecreePage& decreePage = *p.Form1->DecreePage;
    TLettersPage& lettersPage = *p.Form1->LettersPage;
    NumberTransfer& transfer = *p.Form1->OutgoingTransfer;

    JournalPage::Hooks& decree = decreePage.hooks;
    decree.previewCard = [&QR5 = *p.QR5] { report::previewReport(QR5); };
    decree.previewRegister = [&QR7 = *p.QR7] { report::previewReport(QR7); };
    decree.showCoExecutors = modeless(p.Form6.get());
    decree.showTable = modeless(p.Form27.get());
    decree.transferOutgoing = [&transfer] { transfer.DBEdit21Click(); };

    JournalPage::Hooks& letters = lettersPage.hooks;
    letters.previewCard = [&QR4 = *p.QR4] { report::previewReport(QR4); };
    letters.previewRegister = [&QR6 = *p.QR6] { report::previewReport(QR6); };
    letters.showCoExecutors = modeless(p.Form26.get());
    letters.transferOutgoing = [&transfer] { transfer.DBEdit22Click(); };

    TOutgoingPage::Hooks& outgoing = p.Form1->OutgoingPage->hooks;
    outgoing.showOrganisations = modeless(p.Form15.get());
    outgoing.previewLetter = [&QR2 = *p.QR2] { report::previewReport(QR2); };
    outgoing.previewRegister = [&QR12 = *p.QR12] { report::previewReport(QR12); };

    journals::attachQuickSearches(decreePage, lettersPage, *p.DM);

    // The small windows shown beside the main window, which lie over it, stay above it. The decree table
    // window, as large as the main window, is a window of its own: the one the clerk activates comes to
    // the front.
    for (QWidget* window :
         std::initializer_list<QWidget*>{p.Form6.get(), p.Form26.get(), p.Form15.get(), p.Form8.get()})
        ui::setOwner(*window, *p.Form1);
}

} // namespace program
