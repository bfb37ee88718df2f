#include "TDecreePage.h"

#include "Pictures.h"
#include "TDM.h"

#include <QCalendarWidget>

using namespace pagestyle;

ControlRow TDecreePage::datePickerRow() {
    return {.name = "DateTimePicker1",
            .geometry = {96, 0, 161, 21},
            .colour = decreeData,
            .textColour = navy,
            .font = boldFont};
}

TDecreePage::TDecreePage(QWidget& sheet, TDM& dm)
    : JournalPage(sheet, dm.Table3, dm.DataSource3) {
    QWidget* s = &sheet;
    DataSource* ds = &dm.DataSource3;
    const QColor& data = decreeData;
    auto* existingPicker = sheet.findChild<DateTimePicker*>(QStringLiteral("DateTimePicker1"));

    // The page's control table; focusable controls first, in their tab order.
    // clang-format off
    DBEdit1 = put<DBEdit>(s, {.name = "DBEdit1", .geometry = {192, 32, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Nom"});
    DBEdit2 = put<DBEdit>(s, {.name = "DBEdit2", .geometry = {192, 64, 119, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Date"});
    DBEdit3 = put<DBEdit>(s, {.name = "DBEdit3", .geometry = {192, 96, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Nom_a"});
    DBEdit4 = put<DBEdit>(s, {.name = "DBEdit4", .geometry = {192, 128, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Date_a"});
    DBLookupComboBox1 = put<DBLookupComboBox>(s, {.name = "DBLookupComboBox1", .geometry = {192, 152, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Tip"});
    DBRichEdit1 = put<DBRichEdit>(s, {.name = "DBRichEdit1", .geometry = {344, 24, 425, 145}, .colour = data, .font = mainFont, .source = ds, .field = "Fabula"});
    DBLookupComboBox2 = put<DBLookupComboBox>(s, {.name = "DBLookupComboBox2", .geometry = {192, 184, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Isp"});
    ToolBar4 = put<PageToolBar>(s, {.name = "ToolBar4", .geometry = {0, 350, 784, 28}});
      BitBtn37 = put<QPushButton>(ToolBar4, {.name = "BitBtn37", .geometry = {0, 2, 75, 25}, .caption = "Новый", .textColour = navy, .font = mainFont});
      BitBtn38 = put<QPushButton>(ToolBar4, {.name = "BitBtn38", .geometry = {75, 2, 75, 25}, .caption = "Изменить", .textColour = navy, .font = mainFont});
      BitBtn39 = put<QPushButton>(ToolBar4, {.name = "BitBtn39", .geometry = {150, 2, 75, 25}, .caption = "Записать", .textColour = navy, .font = mainFont});
      BitBtn40 = put<QPushButton>(ToolBar4, {.name = "BitBtn40", .geometry = {225, 2, 75, 25}, .caption = "Отменить", .textColour = navy, .font = mainFont});
      BitBtn41 = put<QPushButton>(ToolBar4, {.name = "BitBtn41", .geometry = {300, 2, 75, 25}, .caption = "Удалить", .textColour = navy, .font = mainFont});
      BitBtn42 = put<QPushButton>(ToolBar4, {.name = "BitBtn42", .geometry = {375, 2, 75, 25}, .caption = "Карточка", .textColour = navy, .font = mainFont});
      BitBtn2 = put<QPushButton>(ToolBar4, {.name = "BitBtn2", .geometry = {450, 2, 75, 25}, .caption = "Реестр", .textColour = navy, .font = mainFont});
      BitBtn3 = put<QPushButton>(ToolBar4, {.name = "BitBtn3", .geometry = {635, 2, 75, 25}, .font = mainFont});
      BitBtn4 = put<QPushButton>(ToolBar4, {.name = "BitBtn4", .geometry = {710, 2, 75, 25}, .font = mainFont});
      BitBtn9 = put<QPushButton>(ToolBar4, {.name = "BitBtn9", .geometry = {525, 2, 110, 25}, .caption = "Таблица", .textColour = navy, .font = mainFont});
    DBEdit20 = put<DBEdit>(s, {.name = "DBEdit20", .geometry = {192, 248, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Control"});
    DBComboBox3 = put<DBComboBox>(s, {.name = "DBComboBox3", .geometry = {384, 312, 89, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Arh"});
    DBEdit21 = put<DBEdit>(s, {.name = "DBEdit21", .geometry = {544, 312, 65, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Nom_isx"});
    GroupBox3 = put<GroupBox>(s, {.name = "GroupBox3", .geometry = {616, 184, 153, 161}, .caption = "Поиск", .textColour = navy, .font = labelFont});
      Edit5 = put<Edit>(GroupBox3, {.name = "Edit5", .geometry = {48, 40, 57, 24}, .colour = data});
      Edit6 = put<Edit>(GroupBox3, {.name = "Edit6", .geometry = {48, 88, 57, 24}, .colour = data});
      Label40 = put<QLabel>(GroupBox3, {.name = "Label40", .geometry = {8, 24, 136, 16}, .caption = "№ администрации"});
      Label41 = put<QLabel>(GroupBox3, {.name = "Label41", .geometry = {32, 72, 97, 16}, .caption = "№ в журнале"});
    DateTimePicker1 = existingPicker ? adopt(existingPicker, datePickerRow()) : put<DateTimePicker>(s, datePickerRow());
    DBLookupComboBox6 = put<DBLookupComboBox>(s, {.name = "DBLookupComboBox6", .geometry = {192, 280, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Kurator"});
    DBComboBox1 = put<DBComboBox>(s, {.name = "DBComboBox1", .geometry = {192, 312, 121, 21}, .colour = data, .textColour = red, .font = mainFont, .source = ds, .field = "Tip_control"});
    BitBtn1 = put<QPushButton>(s, {.name = "BitBtn1", .geometry = {344, 184, 137, 22}, .caption = "Добавить исполнителя", .textColour = navy, .font = mainFont});
    DBEdit23 = put<DBEdit>(s, {.name = "DBEdit23", .geometry = {192, 216, 121, 21}, .colour = data, .font = mainFont, .source = ds, .field = "Punkt"});
    GroupBox4 = put<GroupBox>(s, {.name = "GroupBox4", .geometry = {344, 216, 265, 89}, .caption = "Соисполнители", .textColour = navy, .font = mainFont});
      DBText1 = put<DBText>(GroupBox4, {.name = "DBText1", .geometry = {16, 16, 129, 17}, .source = ds, .field = "Isp1"});
      DBText2 = put<DBText>(GroupBox4, {.name = "DBText2", .geometry = {16, 40, 153, 17}, .source = ds, .field = "Isp2"});
      DBText3 = put<DBText>(GroupBox4, {.name = "DBText3", .geometry = {16, 64, 153, 17}, .source = ds, .field = "Isp3"});
      DBText4 = put<DBText>(GroupBox4, {.name = "DBText4", .geometry = {192, 16, 65, 17}, .source = ds, .field = "Punkt1"});
      DBText5 = put<DBText>(GroupBox4, {.name = "DBText5", .geometry = {192, 40, 65, 17}, .source = ds, .field = "Punkt2"});
      DBText6 = put<DBText>(GroupBox4, {.name = "DBText6", .geometry = {192, 64, 65, 17}, .source = ds, .field = "Punkt3"});
    Label43 = put<QLabel>(s, {.name = "Label43", .geometry = {24, 0, 62, 16}, .caption = "Сегодня", .textColour = navy, .font = labelFont});
    Label30 = put<QLabel>(s, {.name = "Label30", .geometry = {24, 32, 130, 16}, .caption = "Номер в журнале", .textColour = navy, .font = labelFont});
    Label29 = put<QLabel>(s, {.name = "Label29", .geometry = {24, 64, 118, 16}, .caption = "Дата в журнале", .textColour = navy, .font = labelFont});
    Label28 = put<QLabel>(s, {.name = "Label28", .geometry = {24, 96, 148, 16}, .caption = "Номер регистрации", .textColour = navy, .font = labelFont});
    Label27 = put<QLabel>(s, {.name = "Label27", .geometry = {24, 128, 136, 16}, .caption = "Дата регистрации", .textColour = navy, .font = labelFont});
    Label22 = put<QLabel>(s, {.name = "Label22", .geometry = {24, 160, 113, 16}, .caption = "Тип документа", .textColour = navy, .font = labelFont});
    Label23 = put<QLabel>(s, {.name = "Label23", .geometry = {24, 192, 99, 16}, .caption = "Исполнитель", .textColour = navy, .font = labelFont});
    Label39 = put<QLabel>(s, {.name = "Label39", .geometry = {24, 224, 46, 16}, .caption = "Пункт", .textColour = navy, .font = labelFont});
    Label33 = put<QLabel>(s, {.name = "Label33", .geometry = {24, 256, 103, 16}, .caption = "Исполнить до", .textColour = navy, .font = labelFont});
    Label11 = put<QLabel>(s, {.name = "Label11", .geometry = {24, 288, 63, 16}, .caption = "Куратор", .textColour = navy, .font = labelFont});
    Label38 = put<QLabel>(s, {.name = "Label38", .geometry = {24, 320, 102, 16}, .caption = "Тип контроля", .textColour = navy, .font = labelFont});
    Label32 = put<QLabel>(s, {.name = "Label32", .geometry = {320, 320, 45, 16}, .caption = "Архив", .textColour = navy, .font = labelFont});
    Label34 = put<QLabel>(s, {.name = "Label34", .geometry = {488, 320, 48, 16}, .caption = "№ исх.", .textColour = navy, .font = labelFont});
    Label24 = put<QLabel>(s, {.name = "Label24", .geometry = {344, 0, 156, 16}, .caption = "Краткое содержание", .textColour = navy, .font = labelFont});
    // clang-format on
    finishTable();

    DBLookupComboBox1->setList(&dm.DataSource7, QStringLiteral("Nazv"), QStringLiteral("Nazv"));
    DBLookupComboBox2->setList(&dm.DataSource4, QStringLiteral("Fio"), QStringLiteral("Fio"));
    DBLookupComboBox6->setList(&dm.DataSource5, QStringLiteral("Fio_rez"), QStringLiteral("Fio_rez"));
    DBComboBox3->setItems(archiveItems());
    DBComboBox1->setItems(controlKinds());
    setPictures({BitBtn3, BitBtn4, BitBtn9},
                {pictures::leftArrow(), pictures::rightArrow(), pictures::table()});
    if (!existingPicker) DateTimePicker1->setDate(QDate::currentDate());
    setCalendarInk(*DateTimePicker1, navy);

    handle(BitBtn37, &QPushButton::clicked, [this] { BitBtn37Click(); });
    handle(BitBtn38, &QPushButton::clicked, [this] { BitBtn38Click(); });
    handle(BitBtn39, &QPushButton::clicked, [this] { BitBtn39Click(); });
    handle(BitBtn40, &QPushButton::clicked, [this] { BitBtn40Click(); });
    handle(BitBtn41, &QPushButton::clicked, [this] { BitBtn41Click(); });
    handle(BitBtn42, &QPushButton::clicked, [this] { BitBtn42Click(); });
    handle(BitBtn2, &QPushButton::clicked, [this] { BitBtn2Click(); });
    handle(BitBtn3, &QPushButton::clicked, [this] { BitBtn3Click(); });
    handle(BitBtn4, &QPushButton::clicked, [this] { BitBtn4Click(); });
    handle(BitBtn9, &QPushButton::clicked, [this] { BitBtn9Click(); });
    handle(BitBtn1, &QPushButton::clicked, [this] { BitBtn1Click(); });
    handle(DBEdit2, &Edit::clicked, [this] { DBEdit2Click(); });
    handle(DBEdit20, &Edit::clicked, [this] { DBEdit20Click(); });
    handle(DBEdit21, &Edit::clicked, [this] { DBEdit21Click(); });
}

void TDecreePage::BitBtn37Click() {
    insertRecord();
}
void TDecreePage::BitBtn38Click() {
    editRecord();
}
void TDecreePage::BitBtn39Click() {
    postAndInsert();
}
void TDecreePage::BitBtn40Click() {
    refreshJournal();
}
void TDecreePage::BitBtn41Click() {
    deleteAfterConfirmation();
}
// Previews the decree control card QR5 with the record's present values, unsaved ones too.
void TDecreePage::BitBtn42Click() {
    open(hooks.previewCard);
}
// Previews the decree register QR7; its run walks the journal and leaves it on the last record.
void TDecreePage::BitBtn2Click() {
    open(hooks.previewRegister);
}
void TDecreePage::BitBtn3Click() {
    priorRecord();
}
void TDecreePage::BitBtn4Click() {
    nextRecord();
}
// Shows the decree table window Form27, modeless.
void TDecreePage::BitBtn9Click() {
    open(hooks.showTable);
}
// Shows the decree co-executor dialog Form6, modeless.
void TDecreePage::BitBtn1Click() {
    open(hooks.showCoExecutors);
}
void TDecreePage::DBEdit2Click() {
    dateFromPicker(*DateTimePicker1, QStringLiteral("Date"), 0);
}
void TDecreePage::DBEdit20Click() {
    dateFromPicker(*DateTimePicker1, QStringLiteral("Control"), 30);
}
// The outgoing number transfer into this record.
void TDecreePage::DBEdit21Click() {
    open(hooks.transferOutgoing);
}
