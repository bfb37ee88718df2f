#include "NumberTransfer.h"

#include "Handler.h"
#include "PageControl.h"
#include "TOutgoingPage.h"
#include "Table.h"

#include <QApplication>

namespace {

using namespace outgoingstyle;

// Makes `sheet` the active page. When the focus was on a page of the tab control, it passes to the
// new page's first control, as a page switch moves it here, rather than to whichever control of that
// page last had it.
void showPage(TabSheet& sheet, QWidget* first) {
    QWidget* focus = QApplication::focusWidget();
    const bool onPages = focus && sheet.pageControl()->isAncestorOf(focus);
    sheet.showPage();
    if (onPages && first) first->setFocus(Qt::OtherFocusReason);
}

} // namespace

NumberTransfer::NumberTransfer(TOutgoingPage& page, TabSheet& outgoingSheet, Journal decree, Journal letters)
    : QObject(&page)
    , page_(page)
    , outgoingSheet_(outgoingSheet)
    , decree_(decree)
    , letters_(letters) {
    QWidget* box = page.GroupBox2;
    // clang-format off
    Label6 = place<QLabel>(box, {.name = "Label6", .geometry = {8, 24, 79, 13}, .caption = "Постановлений", .font = mainFont});
    SpeedButton16 = place<SpeedButton>(box, {.name = "SpeedButton16", .geometry = {96, 24, 17, 17}, .caption = "V", .textColour = red, .font = boldFont});
    Label5 = place<QLabel>(box, {.name = "Label5", .geometry = {8, 48, 73, 13}, .caption = "Жалоб, писем", .font = mainFont});
    SpeedButton15 = place<SpeedButton>(box, {.name = "SpeedButton15", .geometry = {96, 48, 17, 17}, .caption = "V", .textColour = red, .font = boldFont});
    // clang-format on

    ui::on(SpeedButton16, &QAbstractButton::clicked, this, [this] { SpeedButton16Click(); });
    ui::on(SpeedButton15, &QAbstractButton::clicked, this, [this] { SpeedButton15Click(); });
}

void NumberTransfer::offer(SpeedButton* enabled, SpeedButton* disabled) {
    showPage(outgoingSheet_, page_.DBEdit5);
    page_.GroupBox2->show();
    disabled->setEnabled(false);
    enabled->setEnabled(true);
}

void NumberTransfer::DBEdit21Click() {
    offer(SpeedButton16, SpeedButton15);
}

void NumberTransfer::DBEdit22Click() {
    offer(SpeedButton15, SpeedButton16);
}

// The number of the outgoing record as it stands, saved or not, with its emptiness: an empty register
// empties the journal's field. When the journal cannot be edited nothing further happens: the box
// stays and the outgoing page with it.
void NumberTransfer::copyInto(const Journal& target) {
    target.journal->edit();
    const QVariant number = page_.outgoing().fieldByName(QStringLiteral("Nom_icx")).value();
    target.journal->fieldByName(QStringLiteral("Nom_isx")).setValue(number);
    page_.GroupBox2->hide();
    // Leaving the outgoing page takes the focus from the search field, if it was there: the search is
    // emptied only now, after the number of the record it found has been copied.
    showPage(*target.page, target.firstControl);
}

void NumberTransfer::SpeedButton16Click() {
    copyInto(decree_);
}

void NumberTransfer::SpeedButton15Click() {
    copyInto(letters_);
}

void NumberTransfer::PageControl1Exit() {
    page_.GroupBox2->hide();
}
