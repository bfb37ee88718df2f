#pragma once
// What the decree and letters journal pages share: the record operations of their tool bars, the date
// clicks that read the decree page's date picker, the delete confirmation, the windows and reports
// reached through hooks, and the building of a page from its control table (controls placed in table
// order, which is their tab order).

#include "ControlTable.h"
#include "DateTimePicker.h"
#include "FormStyle.h"
#include "Handler.h"
#include "Table.h"

#include <QAbstractButton>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <vector>

class TDM;

class JournalPage : public QObject {
    Q_OBJECT
public:
    // Windows and reports a page opens, set at start-up (app/Wiring.cpp). A button whose hook is not set
    // does only its dataset operation, if it has one.
    struct Hooks {
        std::function<void()> previewCard;      // the control card of the current record
        std::function<void()> previewRegister;  // the register of the whole journal
        std::function<void()> showCoExecutors;  // the journal's co-executor dialog, modeless
        std::function<void()> transferOutgoing; // the outgoing number transfer into this record
        std::function<void()> showTable;        // the decree table window, modeless (decree page only)
    };
    Hooks hooks;

    Table& journal() const { return journal_; }
    DataSource& source() const { return source_; }
    QWidget& sheet() const { return sheet_; }

    static const QString deleteQuestion; // "Подтвердите удаление записи"

protected:
    JournalPage(QWidget& sheet, Table& journal, DataSource& source);

    // The operations of the tool bar and the date fields, on the page's journal.
    void insertRecord();
    void editRecord();
    void postAndInsert();
    void refreshJournal();
    void deleteAfterConfirmation();
    void priorRecord();
    void nextRecord();
    // Edit, then the picker's date plus `days` calendar days into the field.
    void dateFromPicker(const DateTimePicker& picker, const QString& field, int days);
    static void open(const std::function<void()>& hook);

    // Building: places a control of the table on `parent` (the sheet, a group box or the tool bar).
    template <typename T> T* put(QWidget* parent, const ControlRow& row) {
        T* w = place<T>(parent, row);
        placed_.push_back(w);
        return w;
    }
    // A control the page's window made before the page was built (the date picker), given the row.
    template <typename T> T* adopt(T* existing, const ControlRow& row) {
        ui::applyRow(existing, row);
        placed_.push_back(existing);
        return existing;
    }
    // Runs the handler through the program's handler helper, so that its errors reach the error box.
    template <typename Sender, typename Signal, typename Handler>
    void handle(Sender* sender, Signal signal, Handler handler) {
        ui::on(sender, signal, this, std::move(handler));
    }
    // After the last row: the focusable controls take the focus in the order they were placed; a rich
    // text passes Tab on instead of typing it.
    void finishTable();
    // 16 x 16 pictures on buttons, each with its greyed state.
    static void setPictures(std::initializer_list<QAbstractButton*> buttons,
                            std::initializer_list<QIcon> icons);
    // The colour of the dates in the picker's drop-down calendar.
    static void setCalendarInk(DateTimePicker& picker, const QColor& ink);

private:
    QWidget& sheet_;
    Table& journal_;
    DataSource& source_;
    std::vector<QPointer<QWidget>> placed_;
};

// The faces and colours of a page's table: the windows' own, and each journal's colour of its data
// controls, which the decree journal's other windows share.
namespace pagestyle {

using namespace formstyle;
inline const QColor decreeData(0xE8, 0xF3, 0xFF);
inline const QColor lettersData(0xFF, 0xFF, 0xD5);
// The archive numbers offered by both pages.
QStringList archiveItems();
QStringList controlKinds(); // "Постоянный", "Текущий"

} // namespace pagestyle
