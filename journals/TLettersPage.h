#pragma once
// The letters journal page (the main window's TabSheet2): the twin of the decree page over the letters
// journal Table2 through DataSource2, with the applicant's name and address, no document type and no
// table window; its date clicks read the decree page's date picker.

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

class TLettersPage : public JournalPage {
    Q_OBJECT
public:
    // `DateTimePicker1` is the date picker of the decree page.
    TLettersPage(QWidget& sheet, TDM& dm, DateTimePicker& DateTimePicker1);

    DBEdit* DBEdit7;
    DBEdit* DBEdit8;
    DBEdit* DBEdit9;
    DBEdit* DBEdit10;
    DBEdit* DBEdit11;
    DBEdit* DBEdit12;
    DBRichEdit* DBRichEdit2;
    DBLookupComboBox* DBLookupComboBox3;
    DBLookupComboBox* DBLookupComboBox4;
    PageToolBar* ToolBar2;
    QPushButton* BitBtn25;
    QPushButton* BitBtn26;
    QPushButton* BitBtn27;
    QPushButton* BitBtn28;
    QPushButton* BitBtn29;
    QPushButton* BitBtn30;
    QPushButton* BitBtn5;
    QPushButton* BitBtn6;
    QPushButton* BitBtn7;
    DBEdit* DBEdit13;
    DBComboBox* DBComboBox2;
    DBEdit* DBEdit22;
    GroupBox* GroupBox1;
    Edit* Edit1;
    Edit* Edit2;
    Edit* Edit7;
    QLabel* Label36;
    QLabel* Label37;
    QLabel* Label42;
    DBEdit* DBEdit24;
    DBComboBox* DBComboBox4;
    QPushButton* BitBtn8;
    GroupBox* GroupBox5;
    DBText* DBText7;
    DBText* DBText8;
    DBText* DBText9;
    DBText* DBText10;
    DBText* DBText11;
    DBText* DBText12;
    QLabel* Label20;
    QLabel* Label19;
    QLabel* Label18;
    QLabel* Label17;
    QLabel* Label16;
    QLabel* Label15;
    QLabel* Label13;
    QLabel* Label44;
    QLabel* Label12;
    QLabel* Label31;
    QLabel* Label45;
    QLabel* Label25;
    QLabel* Label35;
    QLabel* Label14;

    void BitBtn25Click(); // "Новый"
    void BitBtn26Click(); // "Изменить"
    void BitBtn27Click(); // "Записать"
    void BitBtn28Click(); // "Отменить"
    void BitBtn29Click(); // "Удалить"
    void BitBtn30Click(); // "Карточка"
    void BitBtn5Click();  // "Реестр"
    void BitBtn6Click();  // left arrow
    void BitBtn7Click();  // right arrow
    void BitBtn8Click();  // "Добавить исполнителя"
    void DBEdit8Click();
    void DBEdit13Click();
    void DBEdit22Click();

private:
    DateTimePicker& DateTimePicker1;
};
