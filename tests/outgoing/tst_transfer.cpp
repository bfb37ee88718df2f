// The outgoing number transfer inside the whole program, on both journals: a click into the journal
// page's "№ исх." field offers the box with only that journal's "V" enabled; "V" copies the current
// outgoing number into the journal record, leaves the record in edit, hides the box and brings the
// journal page back with the focus on its first control. The box keeps its state on other pages, follows
// the last journal clicked, hides when the focus leaves the tab control, and copies nothing when the
// journal cannot be edited.

#include "PageControl.h"
#include "ProgramFixture.h"
#include "TDecreePage.h"
#include "TLettersPage.h"
#include "UiFixture.h"

#include <QTabBar>
#include <QTest>

namespace {

// What differs between the two journals on the road of a transfer.
struct Road {
    const char* sheet;      // the journal's page
    const char* numberEdit; // its "№ исх." field
    const char* firstEdit;  // its first control
    const char* button;     // its "V"
    const char* other;      // the other journal's "V"
    const char* saveButton; // "Записать"
    bool decree;
};

const Road decreeRoad{"TabSheet3", "DBEdit21", "DBEdit1", "SpeedButton16", "SpeedButton15", "BitBtn39", true};
const Road lettersRoad{"TabSheet2",     "DBEdit22", "DBEdit7", "SpeedButton15",
                       "SpeedButton16", "BitBtn27", false};

void addRoads() {
    QTest::addColumn<bool>("decree");
    QTest::newRow("decree journal") << true;
    QTest::newRow("letters journal") << false;
}

} // namespace

class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void clickOffersTheBox_data() { addRoads(); }
    void clickOffersTheBox();
    void wholeRoad_data() { addRoads(); }
    void wholeRoad();
    void disabledButtonDoesNothing_data() { addRoads(); }
    void disabledButtonDoesNothing();
    void lastJournalClickedWins();
    void boxKeepsItsStateOnOtherPages();
    void emptyRegisterEmptiesTheNumber_data() { addRoads(); }
    void emptyRegisterEmptiesTheNumber();
    void numberGoesIntoTheRecordBegunBySaving_data() { addRoads(); }
    void numberGoesIntoTheRecordBegunBySaving();
    void foundBySearchIsCopied();
    void tabIntoTheFieldDoesNotSwitch_data() { addRoads(); }
    void tabIntoTheFieldDoesNotSwitch();
    void menuShowsThePageWithoutTheBox();
    void focusLeavingTheTabControlHidesTheBox();
    void lockedJournalCopiesNothing();

private:
    std::unique_ptr<ProgramFixture> fx;
    const Road& road(bool decree) const { return decree ? decreeRoad : lettersRoad; }
    void start(bool withOutgoing = true) {
        fx = std::make_unique<ProgramFixture>();
        QVERIFY(fx->start([withOutgoing](TDM& dm) {
            if (withOutgoing) ProgramFixture::threeOutgoing(dm);
            ProgramFixture::oneEachJournal(dm, QStringLiteral("old"));
        }));
    }
    Table& journal(const Road& r) { return r.decree ? fx->p->DM->Table3 : fx->p->DM->Table2; }
    TabSheet* sheet(const Road& r) {
        return fx->p->Form1->findChild<TabSheet*>(QString::fromLatin1(r.sheet));
    }
    QWidget* active() { return fx->p->Form1->PageControl1->currentWidget(); }
    SpeedButton* button(const char* name) {
        return fx->p->Form1->findChild<SpeedButton*>(QString::fromLatin1(name));
    }
    // Goes to the journal's page and clicks into its "№ исх.".
    void offer(const Road& r) {
        sheet(r)->showPage();
        fx->click(QString::fromLatin1(r.numberEdit));
    }
    QString journalNumber(const Road& r) { return journal(r).fieldByName("Nom_isx").asString(); }
};

void TestTransfer::cleanup() {
    fx.reset();
    QVERIFY(noWindowLeft());
}

void TestTransfer::clickOffersTheBox() {
    QFETCH(bool, decree);
    const Road& r = road(decree);
    start();
    offer(r);
    QCOMPARE(active(), fx->p->Form1->TabSheet1);
    QVERIFY(fx->page->GroupBox2->isVisible());
    QVERIFY(button(r.button)->isEnabled());
    QVERIFY(!button(r.other)->isEnabled());
    QCOMPARE(QApplication::focusWidget(), fx->page->DBEdit5);
    QCOMPARE(journal(r).state(), Dataset::State::Browse);
}

// Bring the wanted outgoing record into view, press "V": the number is in the journal record, which is
// in edit and not yet saved; the journal page is back with the focus on its first control. Its own save
// button stores the number.
void TestTransfer::wholeRoad() {
    QFETCH(bool, decree);
    const Road& r = road(decree);
    start();
    offer(r);
    fx->click(fx->page->DBNavigator1->button(DBNavigator::Button::Next));
    QCOMPARE(fx->current(fx->p->DM->Table6, "Nom_icx"), QStringLiteral("12"));
    fx->click(QString::fromLatin1(r.button));

    QCOMPARE(journal(r).state(), Dataset::State::Edit);
    QCOMPARE(journalNumber(r), QStringLiteral("12"));
    QCOMPARE(qobject_cast<QLineEdit*>(fx->control(r.numberEdit))->text(), QStringLiteral("12"));
    QVERIFY(!fx->page->GroupBox2->isVisibleTo(fx->p->Form1->TabSheet1));
    QCOMPARE(active(), sheet(r));
    QCOMPARE(QApplication::focusWidget(), fx->control(r.firstEdit));
    QCOMPARE(fx->stored(journal(r), "Nom", "1", "Nom_isx"), QStringLiteral("old"));
    // The outgoing register stays where it was.
    QCOMPARE(fx->current(fx->p->DM->Table6, "Nom_icx"), QStringLiteral("12"));

    fx->click(QString::fromLatin1(r.saveButton));
    QCOMPARE(fx->stored(journal(r), "Nom", "1", "Nom_isx"), QStringLiteral("12"));
    journal(r).cancel(); // the blank record the save began
}

void TestTransfer::disabledButtonDoesNothing() {
    QFETCH(bool, decree);
    const Road& r = road(decree);
    start();
    offer(r);
    SpeedButton* other = button(r.other);
    QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
    QVERIFY(fx->page->GroupBox2->isVisible());
    QCOMPARE(active(), fx->p->Form1->TabSheet1);
    for (const Road* any : {&decreeRoad, &lettersRoad}) {
        QCOMPARE(journal(*any).state(), Dataset::State::Browse);
        QCOMPARE(journalNumber(*any), QStringLiteral("old"));
    }
}

// A click into the letters page's field after the decree page's switches the box to the letters journal.
void TestTransfer::lastJournalClickedWins() {
    start();
    offer(decreeRoad);
    offer(lettersRoad);
    QVERIFY(fx->page->GroupBox2->isVisible());
    QVERIFY(button("SpeedButton15")->isEnabled());
    QVERIFY(!button("SpeedButton16")->isEnabled());
    fx->click("SpeedButton15");
    QCOMPARE(journalNumber(lettersRoad), QStringLiteral("10"));
    QCOMPARE(journalNumber(decreeRoad), QStringLiteral("old"));
    QCOMPARE(fx->p->DM->Table3.state(), Dataset::State::Browse);
}

// Going to the letters page by its tab and back: the box still offers the decree journal only.
void TestTransfer::boxKeepsItsStateOnOtherPages() {
    start();
    offer(decreeRoad);
    QTabBar* tabs = fx->p->Form1->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(active(), fx->p->Form1->TabSheet2);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QCOMPARE(active(), fx->p->Form1->TabSheet1);
    QVERIFY(fx->page->GroupBox2->isVisible());
    QVERIFY(button("SpeedButton16")->isEnabled());
    QVERIFY(!button("SpeedButton15")->isEnabled());
    fx->click("SpeedButton16");
    QCOMPARE(journalNumber(decreeRoad), QStringLiteral("10"));
    QCOMPARE(journalNumber(lettersRoad), QStringLiteral("old"));
    QCOMPARE(active(), fx->p->Form1->TabSheet3);
}

void TestTransfer::emptyRegisterEmptiesTheNumber() {
    QFETCH(bool, decree);
    const Road& r = road(decree);
    start(false);
    offer(r);
    fx->click(QString::fromLatin1(r.button));
    QCOMPARE(journal(r).state(), Dataset::State::Edit);
    QVERIFY(journal(r).fieldByName("Nom_isx").isNull());
    QCOMPARE(qobject_cast<QLineEdit*>(fx->control(r.numberEdit))->text(), QString());
    journal(r).post();
    QCOMPARE(fx->stored(journal(r), "Nom", "1", "Nom_isx"), QString());
}

// "Записать" stores the record and begins the next blank one at once: the number goes into that one.
void TestTransfer::numberGoesIntoTheRecordBegunBySaving() {
    QFETCH(bool, decree);
    const Road& r = road(decree);
    start();
    sheet(r)->showPage();
    fx->typeInto(QString::fromLatin1(r.firstEdit), QStringLiteral("0"));
    fx->click(QString::fromLatin1(r.saveButton));
    QCOMPARE(journal(r).state(), Dataset::State::Insert);
    offer(r);
    fx->click(QString::fromLatin1(r.button));
    QCOMPARE(journal(r).state(), Dataset::State::Insert);
    QCOMPARE(journalNumber(r), QStringLiteral("10"));
    QCOMPARE(fx->stored(journal(r), "Nom", "10", "Nom_isx"), QStringLiteral("old"));
    journal(r).cancel();
}

// The number found by the search is the one copied, since "V" leaves the focus in the search field; the
// page switch then empties the search, and the register stays on the record found.
void TestTransfer::foundBySearchIsCopied() {
    start();
    offer(decreeRoad);
    fx->click("Edit3");
    QTest::keyClicks(fx->page->Edit3, "9");
    QCOMPARE(fx->current(fx->p->DM->Table6, "Nom_icx"), QStringLiteral("9"));
    fx->click("SpeedButton16");
    QCOMPARE(fx->page->Edit3->text(), QString());
    QCOMPARE(fx->current(fx->p->DM->Table6, "Nom_icx"), QStringLiteral("9"));
    QCOMPARE(active(), fx->p->Form1->TabSheet3);
    QCOMPARE(journalNumber(decreeRoad), QStringLiteral("9"));
}

// Reaching the field with Tab does not switch pages; the number can be typed by hand.
void TestTransfer::tabIntoTheFieldDoesNotSwitch() {
    QFETCH(bool, decree);
    const Road& r = road(decree);
    start();
    sheet(r)->showPage();
    QWidget* field = fx->control(r.numberEdit);
    QWidget* before = field->previousInFocusChain();
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(active(), sheet(r));
    QVERIFY(!fx->page->GroupBox2->isVisibleTo(fx->p->Form1->TabSheet1));
    // Tab selects the field's text, so typing replaces it.
    typeText(field, QStringLiteral("77"));
    QCOMPARE(qobject_cast<QLineEdit*>(field)->text(), QStringLiteral("77"));
    QCOMPARE(journal(r).state(), Dataset::State::Edit);
    journal(r).cancel();
}

void TestTransfer::menuShowsThePageWithoutTheBox() {
    start();
    fx->p->Form1->N21->trigger();
    QCOMPARE(active(), fx->p->Form1->TabSheet1);
    QVERIFY(!fx->page->GroupBox2->isVisibleTo(fx->p->Form1->TabSheet1));
}

// The focus leaves the tab control only for the main window itself; the box hides, the buttons stay.
void TestTransfer::focusLeavingTheTabControlHidesTheBox() {
    start();
    offer(lettersRoad);
    fx->page->DBEdit17->setFocus(); // moving between the page's controls hides nothing
    QVERIFY(fx->page->GroupBox2->isVisible());
    fx->p->Form1->setFocus();
    QVERIFY(!fx->page->GroupBox2->isVisibleTo(fx->p->Form1->TabSheet1));
    QVERIFY(button("SpeedButton15")->isEnabled());
    QVERIFY(!button("SpeedButton16")->isEnabled());
    QCOMPARE(active(), fx->p->Form1->TabSheet1);
}

// Another copy of the program edits the decree record: "V" reports the lock and does nothing more.
void TestTransfer::lockedJournalCopiesNothing() {
    start();
    TDM other(fx->dir.path());
    other.Table3.last();
    other.Table3.edit();
    offer(decreeRoad);
    auto box = answerNextModal(QMessageBox::Ok);
    fx->click("SpeedButton16");
    QTRY_VERIFY(box->seen);
    QCOMPARE(box->caption, QStringLiteral("Делопроизводство Ворнеталь"));
    QCOMPARE(box->icon, QMessageBox::Critical);
    QCOMPARE(fx->p->DM->Table3.state(), Dataset::State::Browse);
    QCOMPARE(journalNumber(decreeRoad), QStringLiteral("old"));
    QVERIFY(fx->page->GroupBox2->isVisible());
    QCOMPARE(active(), fx->p->Form1->TabSheet1);
    other.Table3.cancel();
}

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
