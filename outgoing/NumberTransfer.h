#pragma once
// The outgoing number transfer: a click into a journal page's "№ исх." field shows the outgoing page
// with the transfer box GroupBox2, in which only that journal's "V" button is enabled; "V" copies the
// current outgoing number into the journal's current record, leaves that record in edit, hides the box
// and brings the journal page back. The box's visibility and the two buttons' enabled states are the
// whole state of the transfer; nothing of it is stored.

#include "SpeedButton.h"

#include <QLabel>
#include <QObject>

class TOutgoingPage;
class TabSheet;
class Table;

class NumberTransfer : public QObject {
    Q_OBJECT
public:
    // A journal the number goes into: its page, its table, and the page's first control, which takes
    // the focus when the page comes back.
    struct Journal {
        TabSheet* page;
        Table* journal;
        QWidget* firstControl;
    };

    // Fills the page's GroupBox2. `outgoingSheet` is the tab page the outgoing page stands on.
    NumberTransfer(TOutgoingPage& page, TabSheet& outgoingSheet, Journal decree, Journal letters);

    QLabel* Label6;
    SpeedButton* SpeedButton16; // "V" beside "Постановлений"
    QLabel* Label5;
    SpeedButton* SpeedButton15; // "V" beside "Жалоб, писем"

    void DBEdit21Click();      // the decree page's "№ исх."
    void DBEdit22Click();      // the letters page's "№ исх"
    void SpeedButton16Click(); // into the decree journal
    void SpeedButton15Click(); // into the letters journal
    void PageControl1Exit();   // the focus left the tab control for the window

private:
    void offer(SpeedButton* enabled, SpeedButton* disabled);
    void copyInto(const Journal& target);

    TOutgoingPage& page_;
    TabSheet& outgoingSheet_;
    Journal decree_;
    Journal letters_;
};
