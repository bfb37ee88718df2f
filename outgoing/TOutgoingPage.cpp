#include "TOutgoingPage.h"

#include "Handler.h"
#include "PrinterPicture.h"
#include "TDM.h"

#include <QScopedValueRollback>

using namespace outgoingstyle;

TOutgoingPage::TOutgoingPage(QWidget& sheet, TDM& dm)
    : QObject(&sheet)
    , sheet_(sheet)
    , outgoing_(dm.Table6)
    , organisations_(dm.Table8) {
    QWidget* s = &sheet;
    DataSource* ds = &dm.DataSource6;
    DataSource* org = &dm.DataSource8;

    // The page's control table; focusable controls first, in their tab order.
    // clang-format off
    DBEdit5 = place<DBEdit>(s, {.name = "DBEdit5", .geometry = {64, 8, 71, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Nom_icx"});
    DBEdit6 = place<DBEdit>(s, {.name = "DBEdit6", .geometry = {208, 8, 97, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Date"});
    DBMemo1 = place<DBMemo>(s, {.name = "DBMemo1", .geometry = {432, 8, 345, 73}, .colour = data, .font = mainFont, .source = ds, .field = "Adres"});
    DBMemo2 = place<DBMemo>(s, {.name = "DBMemo2", .geometry = {0, 88, 423, 169}, .colour = data, .font = mainFont, .source = ds, .field = "Fabula"});
    DBLookupComboBox5 = place<DBLookupComboBox>(s, {.name = "DBLookupComboBox5", .geometry = {432, 88, 343, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Naim"});
    DBEdit14 = place<DBEdit>(s, {.name = "DBEdit14", .geometry = {432, 112, 343, 21}, .colour = data, .font = mainFont, .source = org, .field = "Adres"});
    DBEdit15 = place<DBEdit>(s, {.name = "DBEdit15", .geometry = {432, 136, 143, 21}, .colour = data, .font = mainFont, .source = org, .field = "Ryk"});
    DBEdit16 = place<DBEdit>(s, {.name = "DBEdit16", .geometry = {432, 160, 119, 21}, .colour = data, .font = mainFont, .source = org, .field = "Nom_tel"});
    GroupBox2 = place<GroupBox>(s, {.name = "GroupBox2", .geometry = {640, 160, 135, 81}, .caption = "Занести № в журнал", .font = mainFont});
    DBMemo3 = place<DBMemo>(s, {.name = "DBMemo3", .geometry = {96, 264, 677, 25}, .colour = data, .font = mainFont, .source = ds, .field = "Doljn"});
    DBEdit17 = place<DBEdit>(s, {.name = "DBEdit17", .geometry = {96, 296, 111, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Fam"});
    DBEdit18 = place<DBEdit>(s, {.name = "DBEdit18", .geometry = {320, 296, 119, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Isp"});
    DBEdit19 = place<DBEdit>(s, {.name = "DBEdit19", .geometry = {504, 296, 105, 21}, .colour = data, .font = mainFont, .source = ds, .field = "N_tel"});
    Edit3 = place<Edit>(s, {.name = "Edit3", .geometry = {712, 296, 63, 21}, .colour = data, .font = mainFont});
    DBNavigator1 = place<DBNavigator>(s, {.name = "DBNavigator1", .geometry = {8, 344, 270, 25}, .source = ds});
    Label1 = place<QLabel>(s, {.name = "Label1", .geometry = {32, 8, 16, 16}, .caption = "№", .textColour = navy, .font = labelFont});
    Label2 = place<QLabel>(s, {.name = "Label2", .geometry = {152, 8, 37, 16}, .caption = "Дата", .textColour = navy, .font = labelFont});
    Label3 = place<QLabel>(s, {.name = "Label3", .geometry = {352, 8, 63, 16}, .caption = "Адресат", .textColour = navy, .font = labelFont});
    Label4 = place<QLabel>(s, {.name = "Label4", .geometry = {8, 64, 181, 16}, .caption = "Содержание  документа", .textColour = navy, .font = labelFont});
    Label7 = place<QLabel>(s, {.name = "Label7", .geometry = {8, 272, 81, 16}, .caption = "Должность", .textColour = navy, .font = labelFont});
    Label8 = place<QLabel>(s, {.name = "Label8", .geometry = {16, 296, 64, 16}, .caption = "Подпись", .textColour = navy, .font = labelFont});
    Label9 = place<QLabel>(s, {.name = "Label9", .geometry = {216, 296, 99, 16}, .caption = "Исполнитель", .textColour = navy, .font = labelFont});
    Label10 = place<QLabel>(s, {.name = "Label10", .geometry = {448, 296, 48, 16}, .caption = "Тел №", .textColour = navy, .font = labelFont});
    Label26 = place<QLabel>(s, {.name = "Label26", .geometry = {616, 300, 87, 16}, .caption = "Поиск по №", .textColour = red, .font = labelFont});
    SpeedButton12 = place<SpeedButton>(s, {.name = "SpeedButton12", .geometry = {432, 192, 71, 22}, .caption = "Добавить", .font = mainFont});
    SpeedButton13 = place<SpeedButton>(s, {.name = "SpeedButton13", .geometry = {544, 344, 127, 25}, .caption = "Реестр исходящих", .textColour = navy, .font = boldFont});
    SpeedButton11 = place<SpeedButton>(s, {.name = "SpeedButton11", .geometry = {680, 344, 93, 25}, .caption = "Печать", .textColour = red, .font = mainFont});
    // clang-format on

    // Tab walks the focusable controls in table order; a memo passes Tab on instead of typing it.
    QWidget* order[] = {DBEdit5,  DBEdit6, DBMemo1,  DBMemo2,  DBLookupComboBox5, DBEdit14, DBEdit15,
                        DBEdit16, DBMemo3, DBEdit17, DBEdit18, DBEdit19,          Edit3};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    for (DBMemo* m : {DBMemo1, DBMemo2, DBMemo3})
        m->setTabChangesFocus(true);

    DBLookupComboBox5->setList(org, QStringLiteral("Naim"), QStringLiteral("Naim"));
    DBLookupComboBox5->setMaxVisibleItems(7);
    GroupBox2->hide();
    SpeedButton11->setIcon(pictures::printer());
    SpeedButton11->setIconSize(QSize(16, 16));

    ui::on(Edit3, &Edit::clicked, this, [this] { Edit3Click(); });
    ui::on(Edit3, &QLineEdit::textChanged, this, [this] { Edit3Change(); });
    ui::on(Edit3, &Edit::exited, this, [this] { Edit3Exit(); });
    ui::on(SpeedButton12, &QAbstractButton::clicked, this, [this] { SpeedButton12Click(); });
    ui::on(SpeedButton13, &QAbstractButton::clicked, this, [this] { SpeedButton13Click(); });
    ui::on(SpeedButton11, &QAbstractButton::clicked, this, [this] { SpeedButton11Click(); });
}

// The search always runs on the primary index, whose key is the outgoing number.
void TOutgoingPage::Edit3Click() {
    outgoing_.setIndexName(QString());
}

// Numbers are text: each change moves to the first number at or after the whole text so far.
void TOutgoingPage::Edit3Change() {
    if (!emptyingEdit3_) outgoing_.findNearest(Edit3->text());
}

// Emptying the search text is no search: the record found stays current, for the control the clerk went
// to and for the transfer into a journal, as in the journals' quick searches.
void TOutgoingPage::Edit3Exit() {
    QScopedValueRollback emptying(emptyingEdit3_, true);
    Edit3->setText(QString());
}

// The window first, then the new organisation, which the window and this page's three edits show.
void TOutgoingPage::SpeedButton12Click() {
    if (hooks.showOrganisations) hooks.showOrganisations();
    organisations_.insert();
}

void TOutgoingPage::SpeedButton13Click() {
    if (hooks.previewRegister) hooks.previewRegister();
}

// The letter shows the record as typed so far. "Печать" takes no focus, so the text still being typed
// into one of the record's controls is written into the record first, without saving it; a date that
// does not fit its mask is reported as on leaving the edit, and nothing is previewed.
void TOutgoingPage::SpeedButton11Click() {
    for (PendingEditor* control : std::initializer_list<PendingEditor*>{
             DBEdit5, DBEdit6, DBMemo1, DBMemo2, DBMemo3, DBEdit17, DBEdit18, DBEdit19})
        control->writePendingText();
    if (hooks.previewLetter) hooks.previewLetter();
}
