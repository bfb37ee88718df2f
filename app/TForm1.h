#pragma once
// The main window: the tab control with the decree, letters and outgoing pages, and the main menu from
// which pages are switched and the list windows, the About window and the control query dialogs opened.

#include "DateTimePicker.h"
#include "PageControl.h"

#include <QMainWindow>
#include <QMenu>
#include <functional>

class TDM;
class TDecreePage;
class TLettersPage;
class TOutgoingPage;
class NumberTransfer;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // Binds the pages' data-aware controls once the data module exists.
    void bindData(TDM& dm);

    // The windows the menu opens, set at start-up with every other hook of the program.
    struct Hooks {
        std::function<void()> showLettersQuery;  // N13
        std::function<void()> showDecreeQuery;   // N14
        std::function<void()> showExecutors;     // N19
        std::function<void()> showCurators;      // N20
        std::function<void()> showDocumentTypes; // N5
        std::function<void()> showOrganisations; // N6
        std::function<void()> showAbout;         // N17
    };
    Hooks hooks;

    PageControl* PageControl1;
    TabSheet* TabSheet3;                        // decree journal
    TabSheet* TabSheet2;                        // letters journal
    TabSheet* TabSheet1;                        // outgoing documents
    DateTimePicker* DateTimePicker1 = nullptr;  // on the decree page, made by FormCreate
    TDecreePage* DecreePage = nullptr;          // the controls of TabSheet3, built by bindData
    TLettersPage* LettersPage = nullptr;        // the controls of TabSheet2, built by bindData
    TOutgoingPage* OutgoingPage = nullptr;      // the controls of TabSheet1, built by bindData
    NumberTransfer* OutgoingTransfer = nullptr; // its transfer box GroupBox2, built by bindData

    QMenu* N1;
    QAction* N4;
    QAction* N3;
    QAction* N21;
    QMenu* N9;
    QAction* N13;
    QAction* N14;
    QMenu* N18;
    QAction* N19;
    QAction* N20;
    QAction* N5;
    QAction* N6;
    QMenu* N15;
    QAction* N16;
    QAction* N17;

    void FormCreate();
    void PageControl1Enter();
    void PageControl1Exit();
    void N4Click();
    void N3Click();
    void N21Click();
    void N13Click();
    void N14Click();
    void N19Click();
    void N20Click();
    void N5Click();
    void N6Click();
    void N17Click();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    QMenu* entry(const char* name, const QString& caption);
    QAction* item(QMenu* entry, const char* name, const QString& caption, void (TForm1::*handler)());

    TDM* dm_ = nullptr;
};
