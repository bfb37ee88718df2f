#include "TLettersPage.h"

#include "LengthLimit.h"
#include "Pictures.h"
#include "TDM.h"

using namespace pagestyle;

TLettersPage::TLettersPage(QWidget& sheet, TDM& dm, DateTimePicker& picker)
    : JournalPage(sheet, dm.Table2, dm.DataSource2)
    , DateTimePicker1(picker) {
    QWidget* s = &sheet;
    DataSource* ds = &dm.DataSource2;
    const QColor& data = lettersData;

    // The page's control table; focusable controls first, in their tab order.
    // clang-format off
    DBEdit7 = put<DBEdit>(s, {.name = "DBEdit7", .geometry = {192, 32, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Nom"});
    DBEdit8 = put<DBEdit>(s, {.name = "DBEdit8", .geometry = {192, 64, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Date"});
    DBEdit9 = put<DBEdit>(s, {.name = "DBEdit9", .geometry = {192, 96, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Nom_a"});
    DBEdit10 = put<DBEdit>(s, {.name = "DBEdit10", .geometry = {192, 128, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Date_a"});
    DBEdit11 = put<DBEdit>(s, {.name = "DBEdit11", .geometry = {192, 160, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Zaiav"});
    DBEdit12 = put<DBEdit>(s, {.name = "DBEdit12", .geometry = {80, 192, 233, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Adres_z"});
    DBRichEdit2 = put<DBRichEdit>(s, {.name = "DBRichEdit2", .geometry = {344, 32, 425, 145}, .colour = data, .font = mainFont, .source = ds, .field = "Fabula"});
    DBLookupComboBox3 = put<DBLookupComboBox>(s, {.name = "DBLookupComboBox3", .geometry = {192, 224, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Isp"});
    DBLookupComboBox4 = put<DBLookupComboBox>(s, {.name = "DBLookupComboBox4", .geometry = {192, 272, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Kurator"});
    ToolBar2 = put<PageToolBar>(s, {.name = "ToolBar2", .geometry = {0, 350, 784, 28}});
      BitBtn25 = put<QPushButton>(ToolBar2, {.name = "BitBtn25", .geometry = {0, 2, 75, 25}, .caption = "Новый", .font = mainFont});
      BitBtn26 = put<QPushButton>(ToolBar2, {.name = "BitBtn26", .geometry = {75, 2, 75, 25}, .caption = "Изменить", .font = mainFont});
      BitBtn27 = put<QPushButton>(ToolBar2, {.name = "BitBtn27", .geometry = {150, 2, 75, 25}, .caption = "Записать", .font = mainFont});
      BitBtn28 = put<QPushButton>(ToolBar2, {.name = "BitBtn28", .geometry = {225, 2, 75, 25}, .caption = "Отменить", .font = mainFont});
      BitBtn29 = put<QPushButton>(ToolBar2, {.name = "BitBtn29", .geometry = {300, 2, 75, 25}, .caption = "Удалить", .font = mainFont});
      BitBtn30 = put<QPushButton>(ToolBar2, {.name = "BitBtn30", .geometry = {375, 2, 75, 25}, .caption = "Карточка", .font = mainFont});
      BitBtn5 = put<QPushButton>(ToolBar2, {.name = "BitBtn5", .geometry = {450, 2, 75, 25}, .caption = "Реестр", .font = mainFont});
      BitBtn6 = put<QPushButton>(ToolBar2, {.name = "BitBtn6", .geometry = {525, 2, 75, 25}, .font = mainFont});
      BitBtn7 = put<QPushButton>(ToolBar2, {.name = "BitBtn7", .geometry = {600, 2, 75, 25}, .font = mainFont});
    DBEdit13 = put<DBEdit>(s, {.name = "DBEdit13", .geometry = {192, 296, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Control"});
    DBComboBox2 = put<DBComboBox>(s, {.name = "DBComboBox2", .geometry = {408, 320, 73, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Arh"});
    DBEdit22 = put<DBEdit>(s, {.name = "DBEdit22", .geometry = {536, 320, 73, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Nom_isx"});
    GroupBox1 = put<GroupBox>(s, {.name = "GroupBox1", .geometry = {616, 184, 153, 161}, .caption = "Поиск", .textColour = maroon, .font = labelFont});
      Edit1 = put<Edit>(GroupBox1, {.name = "Edit1", .geometry = {48, 32, 57, 24}, .colour = data});
      Edit2 = put<Edit>(GroupBox1, {.name = "Edit2", .geometry = {48, 80, 57, 24}, .colour = data});
      Edit7 = put<Edit>(GroupBox1, {.name = "Edit7", .geometry = {16, 128, 121, 24}, .colour = data});
      Label36 = put<QLabel>(GroupBox1, {.name = "Label36", .geometry = {8, 16, 136, 16}, .caption = "№ администрации"});
      Label37 = put<QLabel>(GroupBox1, {.name = "Label37", .geometry = {24, 56, 97, 16}, .caption = "№ в журнале"});
      Label42 = put<QLabel>(GroupBox1, {.name = "Label42", .geometry = {16, 104, 129, 16}, .caption = "Ф.И.О. заявителя"});
    DBEdit24 = put<DBEdit>(s, {.name = "DBEdit24", .geometry = {192, 248, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Punkt"});
    DBComboBox4 = put<DBComboBox>(s, {.name = "DBComboBox4", .geometry = {192, 320, 121, 21}, .colour = data, .textColour = red, .font = mainFont, .source = ds, .field = "Tip_control"});
    BitBtn8 = put<QPushButton>(s, {.name = "BitBtn8", .geometry = {344, 184, 137, 22}, .caption = "Добавить исполнителя", .textColour = maroon, .font = mainFont});
    GroupBox5 = put<GroupBox>(s, {.name = "GroupBox5", .geometry = {344, 216, 265, 89}, .caption = "Соисполнители", .textColour = maroon, .font = mainFont});
      DBText7 = put<DBText>(GroupBox5, {.name = "DBText7", .geometry = {16, 16, 129, 17}, .source = ds, .field = "Isp1"});
      DBText8 = put<DBText>(GroupBox5, {.name = "DBText8", .geometry = {16, 40, 153, 17}, .source = ds, .field = "Isp2"});
      DBText9 = put<DBText>(GroupBox5, {.name = "DBText9", .geometry = {16, 64, 153, 17}, .source = ds, .field = "Isp3"});
      DBText10 = put<DBText>(GroupBox5, {.name = "DBText10", .geometry = {192, 16, 65, 17}, .source = ds, .field = "Punkt1"});
      DBText11 = put<DBText>(GroupBox5, {.name = "DBText11", .geometry = {192, 40, 65, 17}, .source = ds, .field = "Punkt2"});
      DBText12 = put<DBText>(GroupBox5, {.name = "DBText12", .geometry = {192, 64, 65, 17}, .source = ds, .field = "Punkt3"});
    Label20 = put<QLabel>(s, {.name = "Label20", .geometry = {24, 32, 130, 16}, .caption = "Номер в журнале", .textColour = maroon, .font = labelFont});
    Label19 = put<QLabel>(s, {.name = "Label19", .geometry = {24, 64, 118, 16}, .caption = "Дата в журнале", .textColour = maroon, .font = labelFont});
    Label18 = put<QLabel>(s, {.name = "Label18", .geometry = {24, 96, 169, 16}, .caption = "Номер администрации", .textColour = maroon, .font = labelFont});
    Label17 = put<QLabel>(s, {.name = "Label17", .geometry = {24, 128, 157, 16}, .caption = "Дата администрации", .textColour = maroon, .font = labelFont});
    Label16 = put<QLabel>(s, {.name = "Label16", .geometry = {24, 160, 117, 16}, .caption = "ФИО заявителя", .textColour = maroon, .font = labelFont});
    Label15 = put<QLabel>(s, {.name = "Label15", .geometry = {24, 192, 46, 16}, .caption = "Адрес", .textColour = maroon, .font = labelFont});
    Label13 = put<QLabel>(s, {.name = "Label13", .geometry = {24, 224, 112, 16}, .caption = "Кому отписано", .textColour = maroon, .font = labelFont});
    Label44 = put<QLabel>(s, {.name = "Label44", .geometry = {24, 248, 46, 16}, .caption = "Пункт", .textColour = maroon, .font = labelFont});
    Label12 = put<QLabel>(s, {.name = "Label12", .geometry = {24, 272, 63, 16}, .caption = "Куратор", .textColour = maroon, .font = labelFont});
    Label31 = put<QLabel>(s, {.name = "Label31", .geometry = {24, 296, 103, 16}, .caption = "Исполнить до", .textColour = maroon, .font = labelFont});
    Label45 = put<QLabel>(s, {.name = "Label45", .geometry = {24, 320, 102, 16}, .caption = "Тип контроля", .textColour = maroon, .font = labelFont});
    Label25 = put<QLabel>(s, {.name = "Label25", .geometry = {360, 320, 45, 16}, .caption = "Архив", .textColour = maroon, .font = labelFont});
    Label35 = put<QLabel>(s, {.name = "Label35", .geometry = {488, 320, 44, 16}, .caption = "№ исх", .textColour = maroon, .font = labelFont});
    Label14 = put<QLabel>(s, {.name = "Label14", .geometry = {344, 8, 156, 16}, .caption = "Краткое содержание", .textColour = maroon, .font = labelFont});
    // clang-format on
    finishTable();

    // The address field holds 100 characters; the page takes at most 75 of them.
    DBEdit12->setValidator(new LengthLimit(75, DBEdit12));
    DBLookupComboBox3->setList(&dm.DataSource4, QStringLiteral("Fio"), QStringLiteral("Fio"));
    DBLookupComboBox4->setList(&dm.DataSource5, QStringLiteral("Fio_rez"), QStringLiteral("Fio_rez"));
    DBComboBox2->setItems(archiveItems());
    DBComboBox4->setItems(controlKinds());
    setPictures({BitBtn6, BitBtn7}, {pictures::leftArrow(), pictures::rightArrow()});

    handle(BitBtn25, &QPushButton::clicked, [this] { BitBtn25Click(); });
    handle(BitBtn26, &QPushButton::clicked, [this] { BitBtn26Click(); });
    handle(BitBtn27, &QPushButton::clicked, [this] { BitBtn27Click(); });
    handle(BitBtn28, &QPushButton::clicked, [this] { BitBtn28Click(); });
    handle(BitBtn29, &QPushButton::clicked, [this] { BitBtn29Click(); });
    handle(BitBtn30, &QPushButton::clicked, [this] { BitBtn30Click(); });
    handle(BitBtn5, &QPushButton::clicked, [this] { BitBtn5Click(); });
    handle(BitBtn6, &QPushButton::clicked, [this] { BitBtn6Click(); });
    handle(BitBtn7, &QPushButton::clicked, [this] { BitBtn7Click(); });
    handle(BitBtn8, &QPushButton::clicked, [this] { BitBtn8Click(); });
    handle(DBEdit8, &Edit::clicked, [this] { DBEdit8Click(); });
    handle(DBEdit13, &Edit::clicked, [this] { DBEdit13Click(); });
    handle(DBEdit22, &Edit::clicked, [this] { DBEdit22Click(); });
}

void TLettersPage::BitBtn25Click() {
    insertRecord();
}
void TLettersPage::BitBtn26Click() {
    editRecord();
}
void TLettersPage::BitBtn27Click() {
    postAndInsert();
}
void TLettersPage::BitBtn28Click() {
    refreshJournal();
}
void TLettersPage::BitBtn29Click() {
    deleteAfterConfirmation();
}
// Previews the letter control card QR4.
void TLettersPage::BitBtn30Click() {
    open(hooks.previewCard);
}
// Previews the letters register QR6; its run walks the journal and leaves it on the last record.
void TLettersPage::BitBtn5Click() {
    open(hooks.previewRegister);
}
void TLettersPage::BitBtn6Click() {
    priorRecord();
}
void TLettersPage::BitBtn7Click() {
    nextRecord();
}
// Shows the letters co-executor dialog Form26, modeless.
void TLettersPage::BitBtn8Click() {
    open(hooks.showCoExecutors);
}
// The date picker stands on the decree page: to register letters under another date the clerk sets it
// there and comes back.
void TLettersPage::DBEdit8Click() {
    dateFromPicker(DateTimePicker1, QStringLiteral("Date"), 0);
}
void TLettersPage::DBEdit13Click() {
    dateFromPicker(DateTimePicker1, QStringLiteral("Control"), 30);
}
// The outgoing number transfer into this record.
void TLettersPage::DBEdit22Click() {
    open(hooks.transferOutgoing);
}
