#pragma once
// The outgoing documents page (the main window's TabSheet1): the outgoing register Table6 through
// DataSource6, one record at a time, with its navigator; the addressee chosen from the organisations list
// Table8 and that organisation's address, head and telephone under the choice; the search by outgoing
// number; "Добавить" for a new organisation; the two print buttons; and the transfer box GroupBox2,
// which NumberTransfer fills and drives.

#include "ControlTable.h"
#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "DBMemo.h"
#include "DBNavigator.h"
#include "Edit.h"
#include "FormStyle.h"
#include "GroupBox.h"
#include "SpeedButton.h"

#include <QLabel>
#include <QObject>
#include <functional>

class TDM;
class Table;

class TOutgoingPage : public QObject {
    Q_OBJECT
public:
    // Windows and reports the page opens, set at start-up (app/Wiring.cpp). A button whose hook is not
    // set does only its dataset operation, if it has one.
    struct Hooks {
        std::function<void()> showOrganisations; // Form15, modeless
        std::function<void()> previewLetter;     // QR2, the letter of the current record
        std::function<void()> previewRegister;   // QR12, the whole register
    };
    Hooks hooks;

    TOutgoingPage(QWidget& sheet, TDM& dm);

    QWidget& sheet() const { return sheet_; }
    Table& outgoing() const { return outgoing_; }

    DBEdit* DBEdit5;
    DBEdit* DBEdit6;
    DBMemo* DBMemo1;
    DBMemo* DBMemo2;
    DBLookupComboBox* DBLookupComboBox5;
    DBEdit* DBEdit14;
    DBEdit* DBEdit15;
    DBEdit* DBEdit16;
    GroupBox* GroupBox2;
    DBMemo* DBMemo3;
    DBEdit* DBEdit17;
    DBEdit* DBEdit18;
    DBEdit* DBEdit19;
    Edit* Edit3;
    DBNavigator* DBNavigator1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label26;
    SpeedButton* SpeedButton12;
    SpeedButton* SpeedButton13;
    SpeedButton* SpeedButton11;

    void Edit3Click();
    void Edit3Change();
    void Edit3Exit();
    void SpeedButton12Click(); // "Добавить"
    void SpeedButton13Click(); // "Реестр исходящих"
    void SpeedButton11Click(); // "Печать"

private:
    QWidget& sheet_;
    Table& outgoing_;      // Table6
    Table& organisations_; // Table8
    bool emptyingEdit3_ = false;
};

// The faces and colours of the outgoing page.
namespace outgoingstyle {

using namespace formstyle;
inline const QColor data(0xD3, 0xEA, 0xEB); // the data controls

} // namespace outgoingstyle
