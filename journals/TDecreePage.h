#pragma once
// The decree journal page (the main window's TabSheet3): every control of its table bound to the decree
// journal Table3 through DataSource3, the date picker that both journal pages read, and its handlers.

#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "DBRichEdit.h"
#include "DBText.h"
#include "Edit.h"
#include "GroupBox.h"
#include "JournalPage.h"
#include "PageToolBar.h"

#include <QLabel>
#include <QPushButton>

class TDecreePage : public JournalPage {
    Q_OBJECT
public:
    // Builds the page on `sheet`. A date picker DateTimePicker1 that the window already made on the sheet
    // (at its creation, before the data module existed) is taken into the table; otherwise one is made,
    // set to today.
    TDecreePage(QWidget& sheet, TDM& dm);
    // The row of DateTimePicker1 in the page's control table, for the window that makes it first.
    static ControlRow datePickerRow();

    DBEdit* DBEdit1;
    DBEdit* DBEdit2;
    DBEdit* DBEdit3;
    DBEdit* DBEdit4;
    DBLookupComboBox* DBLookupComboBox1;
    DBRichEdit* DBRichEdit1;
    DBLookupComboBox* DBLookupComboBox2;
    PageToolBar* ToolBar4;
    QPushButton* BitBtn37;
    QPushButton* BitBtn38;
    QPushButton* BitBtn39;
    QPushButton* BitBtn40;
    QPushButton* BitBtn41;
    QPushButton* BitBtn42;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QPushButton* BitBtn9;
    DBEdit* DBEdit20;
    DBComboBox* DBComboBox3;
    DBEdit* DBEdit21;
    GroupBox* GroupBox3;
    Edit* Edit5;
    Edit* Edit6;
    QLabel* Label40;
    QLabel* Label41;
    DateTimePicker* DateTimePicker1;
    DBLookupComboBox* DBLookupComboBox6;
    DBComboBox* DBComboBox1;
    QPushButton* BitBtn1;
    DBEdit* DBEdit23;
    GroupBox* GroupBox4;
    DBText* DBText1;
    DBText* DBText2;
    DBText* DBText3;
    DBText* DBText4;
    DBText* DBText5;
    DBText* DBText6;
    QLabel* Label43;
    QLabel* Label30;
    QLabel* Label29;
    QLabel* Label28;
    QLabel* Label27;
    QLabel* Label22;
    QLabel* Label23;
    QLabel* Label39;
    QLabel* Label33;
    QLabel* Label11;
    QLabel* Label38;
    QLabel* Label32;
    QLabel* Label34;
    QLabel* Label24;

    void BitBtn37Click(); // "Новый"
    void BitBtn38Click(); // "Изменить"
    void BitBtn39Click(); // "Записать"
    void BitBtn40Click(); // "Отменить"
    void BitBtn41Click(); // "Удалить"
    void BitBtn42Click(); // "Карточка"
    void BitBtn2Click();  // "Реестр"
    void BitBtn3Click();  // left arrow
    void BitBtn4Click();  // right arrow
    void BitBtn9Click();  // "Таблица"
    void BitBtn1Click();  // "Добавить исполнителя"
    void DBEdit2Click();
    void DBEdit20Click();
    void DBEdit21Click();
};
