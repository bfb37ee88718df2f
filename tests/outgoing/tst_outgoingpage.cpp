// The outgoing page at work inside the whole program: the search by number as it is typed and left,
// settling the pending record first; the addressee chosen from the organisations list and the
// organisation shown under it; "Добавить" with the organisations window beside the main window; the
// navigator's delete question; and the two print buttons, which preview and leave the register as their
// reports say.

#include "PreviewDriver.h"
#include "ProgramFixture.h"
#include "UiFixture.h"

#include <QAbstractItemView>
#include <QTest>

namespace {

const QString num = QStringLiteral("Nom_icx");

// Closes the preview once its run has ended; `seen` tells whether one came up.
void closeWhenDone(bool* seen) {
    whilePreviewing([seen](report::PreviewWindow* w) {
        if (!runEnded(w)) return false;
        *seen = true;
        w->close();
        return true;
    });
}

} // namespace

class TestOutgoingPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void searchAsTyped_data();
    void searchAsTyped();
    void leavingTheSearchKeepsTheRecordFound_data();
    void leavingTheSearchKeepsTheRecordFound();
    void searchSettlesThePendingRecord_data();
    void searchSettlesThePendingRecord();
    void searchInAnEmptyRegisterChangesNothing();
    void choosingAnAddressee();
    void addresseeNotInTheList_data();
    void addresseeNotInTheList();
    void sameAddresseeDoesNotMoveTheList();
    void organisationEditsChangeTheList();
    void addOrganisation();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void printLetterLeavesTheRecordAsItIs_data();
    void printLetterLeavesTheRecordAsItIs();
    void printRegisterEndsOnTheLastRecord_data();
    void printRegisterEndsOnTheLastRecord();

private:
    std::unique_ptr<ProgramFixture> fx;
    void start(const std::function<void(TDM&)>& fill) {
        fx = std::make_unique<ProgramFixture>();
        QVERIFY(fx->start(fill));
        fx->p->Form1->TabSheet1->showPage();
    }
    Table& t6() { return fx->p->DM->Table6; }
    Table& t8() { return fx->p->DM->Table8; }
    QString number() { return t6().fieldByName(num).asString(); }
};

void TestOutgoingPage::init() {}

void TestOutgoingPage::cleanup() {
    fx.reset();
    QVERIFY(noWindowLeft());
}

// Numbers are text: each keystroke moves to the first number at or after the text so far.
void TestOutgoingPage::searchAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after"); // the number shown after each keystroke
    QTest::newRow("11 shows 12") << "11" << QStringList{"10", "12"};
    QTest::newRow("1 shows 10") << "1" << QStringList{"10"};
    QTest::newRow("95 shows 9, the last") << "95" << QStringList{"9", "9"};
    QTest::newRow("2 comes after 12") << "2" << QStringList{"9"};
    QTest::newRow("12 exactly") << "12" << QStringList{"10", "12"};
}

void TestOutgoingPage::searchAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    start(ProgramFixture::threeOutgoing);
    fx->click("Edit3");
    QStringList seen;
    for (QChar c : typed) {
        QTest::keyClick(fx->page->Edit3, c.toLatin1());
        seen << number();
    }
    QCOMPARE(seen, after);
    QCOMPARE(fx->page->DBEdit5->text(), after.last());
    QCOMPARE(fx->page->Edit3->text(), typed);
    QCOMPARE(t6().indexName(), QString());
}

// Leaving a search empties it without searching again: the record found stays current for the control
// clicked. A speed button or the navigator does not take the focus, so the search text stays too.
void TestOutgoingPage::leavingTheSearchKeepsTheRecordFound_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("clickedAfter");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("search");
    QTest::newRow("to another edit") << "12"
                                     << "DBEdit17"
                                     << "12"
                                     << "";
    QTest::newRow("already empty, to another edit") << ""
                                                    << "DBEdit17"
                                                    << "12"
                                                    << "";
    QTest::newRow("to the navigator's refresh") << "9"
                                                << "Refresh"
                                                << "9"
                                                << "9";
    QTest::newRow("to Добавить") << "9"
                                 << "SpeedButton12"
                                 << "9"
                                 << "9";
}

void TestOutgoingPage::leavingTheSearchKeepsTheRecordFound() {
    QFETCH(QString, typed);
    QFETCH(QString, clickedAfter);
    QFETCH(QString, shown);
    QFETCH(QString, search);
    start(ProgramFixture::threeOutgoing);
    t6().next(); // "12"
    fx->click("Edit3");
    QTest::keyClicks(fx->page->Edit3, qPrintable(typed));
    QWidget* target = clickedAfter == "Refresh" ? fx->page->DBNavigator1->button(DBNavigator::Button::Refresh)
                                                : fx->control(clickedAfter);
    fx->click(target);
    QCOMPARE(QApplication::focusWidget(), clickedAfter == "DBEdit17" ? target : fx->page->Edit3);
    QCOMPARE(number(), shown);
    QCOMPARE(fx->page->Edit3->text(), search);
    if (clickedAfter == "SpeedButton12") t8().cancel();
}

// The click and each search settle the record first: a change is saved, an untouched new record goes.
void TestOutgoingPage::searchSettlesThePendingRecord_data() {
    QTest::addColumn<bool>("typeAChange");
    QTest::newRow("a changed record is saved") << true;
    QTest::newRow("an untouched new record is dropped") << false;
}

void TestOutgoingPage::searchSettlesThePendingRecord() {
    QFETCH(bool, typeAChange);
    start(ProgramFixture::threeOutgoing);
    if (typeAChange) {
        fx->typeInto("DBEdit18", QStringLiteral("ова"));
        QCOMPARE(t6().state(), Dataset::State::Edit);
    } else {
        fx->click(fx->page->DBNavigator1->button(DBNavigator::Button::Insert));
        QCOMPARE(t6().state(), Dataset::State::Insert);
    }
    fx->click("Edit3");
    QCOMPARE(t6().state(), Dataset::State::Browse);
    QCOMPARE(fx->storedCount(t6()), qint64(3));
    QCOMPARE(fx->stored(t6(), num, "10", "Isp"),
             typeAChange ? QStringLiteral("Петровова") : QStringLiteral("Петров"));
}

void TestOutgoingPage::searchInAnEmptyRegisterChangesNothing() {
    start({});
    auto box = answerNextModal(QMessageBox::Ok, 500);
    fx->click("Edit3");
    QTest::keyClicks(fx->page->Edit3, "12");
    fx->click("DBEdit17");
    QTest::qWait(600);
    QVERIFY(!box->seen);
    QVERIFY(t6().isEmpty());
    QCOMPARE(fx->page->Edit3->text(), QString());
}

// Choosing an organisation writes its name into the outgoing record, which is put into edit, and the
// three edits under the box show that organisation.
void TestOutgoingPage::choosingAnAddressee() {
    start([](TDM& dm) {
        ProgramFixture::add(
            dm.Table8,
            {{"Naim", "Водоканал"}, {"Adres", "ул. Речная, 4"}, {"Ryk", "Гусев"}, {"Nom_tel", "2-40-11"}});
        ProgramFixture::add(
            dm.Table8,
            {{"Naim", "Горгаз"}, {"Adres", "пр. Мира, 7"}, {"Ryk", "Лаптев"}, {"Nom_tel", "2-22-33"}});
        ProgramFixture::add(dm.Table6, {{"Nom_icx", "1"}});
    });
    DBLookupComboBox* box = fx->page->DBLookupComboBox5;
    QCOMPARE(box->shownText(), QString());
    QCOMPARE(box->maxVisibleItems(), 7);
    fx->click(box);
    QTRY_VERIFY(box->view()->isVisible());
    QCOMPARE(box->count(), 2);
    QAbstractItemView* view = box->view();
    const QRect second = view->visualRect(view->model()->index(1, 0));
    // The list ignores a release that comes within a double click's time of its opening.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    QTRY_COMPARE(t6().state(), Dataset::State::Edit);
    QCOMPARE(t6().fieldByName("Naim").asString(), QStringLiteral("Горгаз"));
    QCOMPARE(box->shownText(), QStringLiteral("Горгаз"));
    QCOMPARE(fx->page->DBEdit14->text(), QStringLiteral("пр. Мира, 7"));
    QCOMPARE(fx->page->DBEdit15->text(), QStringLiteral("Лаптев"));
    QCOMPARE(fx->page->DBEdit16->text(), QStringLiteral("2-22-33"));
    // Nothing copies the organisation's address into the record's own addressee block.
    QCOMPARE(t6().fieldByName("Adres").asString(), QString());
}

// A record whose name is in no organisation (empty, or changed in the list since): the box is empty and
// the organisation edits keep showing the organisation the list stood on.
void TestOutgoingPage::addresseeNotInTheList_data() {
    QTest::addColumn<QString>("naim");
    QTest::newRow("empty") << "";
    QTest::newRow("renamed since") << "Водоканал МУП";
}

void TestOutgoingPage::addresseeNotInTheList() {
    QFETCH(QString, naim);
    start([&](TDM& dm) {
        ProgramFixture::add(dm.Table8, {{"Naim", "Водоканал"}, {"Ryk", "Гусев"}});
        ProgramFixture::add(dm.Table8, {{"Naim", "Горгаз"}, {"Ryk", "Лаптев"}});
        ProgramFixture::add(dm.Table6, {{"Nom_icx", "1"}, {"Naim", "Горгаз"}});
        ProgramFixture::add(dm.Table6, {{"Nom_icx", "2"}, {"Naim", naim}});
    });
    QCOMPARE(fx->page->DBEdit15->text(), QStringLiteral("Лаптев"));
    fx->click(fx->page->DBNavigator1->button(DBNavigator::Button::Next));
    QCOMPARE(number(), QStringLiteral("2"));
    QCOMPARE(fx->page->DBLookupComboBox5->shownText(), QString());
    QCOMPARE(fx->page->DBEdit15->text(), QStringLiteral("Лаптев"));
    QCOMPARE(t8().fieldByName("Naim").asString(), QStringLiteral("Горгаз"));
}

// Two records in a row with one addressee: the list is not moved between them, so an organisation the
// organisations window moved to meanwhile stays shown until the name changes.
void TestOutgoingPage::sameAddresseeDoesNotMoveTheList() {
    start([](TDM& dm) {
        ProgramFixture::threeOutgoing(dm); // 10 and 12 to Водоканал, 9 to Горгаз
        ProgramFixture::add(dm.Table8, {{"Naim", "Водоканал"}, {"Ryk", "Гусев"}});
        ProgramFixture::add(dm.Table8, {{"Naim", "Горгаз"}, {"Ryk", "Лаптев"}});
        ProgramFixture::add(dm.Table8, {{"Naim", "Энергосбыт"}, {"Ryk", "Зуев"}});
    });
    QCOMPARE(fx->page->DBEdit15->text(), QStringLiteral("Гусев"));
    t8().last(); // as the organisations window's navigator would
    QCOMPARE(fx->page->DBEdit15->text(), QStringLiteral("Зуев"));
    QWidget* next = fx->page->DBNavigator1->button(DBNavigator::Button::Next);
    fx->click(next); // "12", the same addressee
    QCOMPARE(number(), QStringLiteral("12"));
    QCOMPARE(fx->page->DBEdit15->text(), QStringLiteral("Зуев"));
    QCOMPARE(fx->page->DBLookupComboBox5->shownText(), QStringLiteral("Водоканал"));
    fx->click(next); // "9", another addressee
    QCOMPARE(fx->page->DBEdit15->text(), QStringLiteral("Лаптев"));
}

// Typing under the addressee box changes the organisation in the list, not the outgoing record.
void TestOutgoingPage::organisationEditsChangeTheList() {
    start([](TDM& dm) {
        ProgramFixture::add(dm.Table8, {{"Naim", "Горгаз"}, {"Ryk", "Лаптев"}});
        ProgramFixture::add(dm.Table6, {{"Nom_icx", "1"}, {"Naim", "Горгаз"}});
    });
    fx->typeInto("DBEdit15", QStringLiteral("а"));
    QCOMPARE(t8().state(), Dataset::State::Edit);
    QCOMPARE(t6().state(), Dataset::State::Browse);
    t8().post();
    QCOMPARE(fx->stored(t8(), "Naim", QStringLiteral("Горгаз"), "Ryk"), QStringLiteral("Лаптева"));
}

// "Добавить": the organisations window beside the main window, then one new organisation being
// inserted, however often it is pressed; the main window stays usable.
void TestOutgoingPage::addOrganisation() {
    start([](TDM& dm) { ProgramFixture::add(dm.Table8, {{"Naim", "Горгаз"}, {"Ryk", "Лаптев"}}); });
    QWidget* form15 = fx->p->Form15.get();
    fx->click("SpeedButton12");
    QVERIFY(form15->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(fx->p->Form1->isEnabled());
    QCOMPARE(t8().state(), Dataset::State::Insert);
    QCOMPARE(fx->page->DBEdit15->text(), QString());
    fx->click("SpeedButton12");
    QVERIFY(form15->isVisible());
    QCOMPARE(t8().state(), Dataset::State::Insert);
    t8().cancel();
    QCOMPARE(fx->storedCount(t8()), qint64(1));
    QCOMPARE(fx->page->DBEdit15->text(), QStringLiteral("Лаптев"));
    form15->close();
}

void TestOutgoingPage::deleteAsksFirst_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<QString>("shown");
    QTest::newRow("OK deletes") << QMessageBox::Ok << qint64(2) << "9";
    QTest::newRow("Cancel keeps") << QMessageBox::Cancel << qint64(3) << "12";
}

void TestOutgoingPage::deleteAsksFirst() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(qint64, left);
    QFETCH(QString, shown);
    start(ProgramFixture::threeOutgoing);
    t6().next(); // "12"
    auto box = answerNextModal(answer);
    fx->click(fx->page->DBNavigator1->button(DBNavigator::Button::Delete));
    QVERIFY(box->seen);
    QCOMPARE(box->text, QStringLiteral("Delete record?"));
    QCOMPARE(fx->storedCount(t6()), left);
    QCOMPARE(number(), shown);
}

// The letter reads the record as it stands, with the text still being typed into one of its controls:
// the record stays in edit, unsaved, on its place. The button takes no focus; pressed with the focus
// left where it was, the typed text is in the record all the same.
void TestOutgoingPage::printLetterLeavesTheRecordAsItIs_data() {
    QTest::addColumn<bool>("mouse");
    QTest::newRow("mouse click") << true;
    QTest::newRow("the focus left in the edit") << false;
}

void TestOutgoingPage::printLetterLeavesTheRecordAsItIs() {
    QFETCH(bool, mouse);
    start(ProgramFixture::threeOutgoing);
    fx->click(fx->page->DBNavigator1->button(DBNavigator::Button::Next));
    fx->typeInto("DBEdit18", QStringLiteral("а"));
    bool seen = false;
    QString printedIsp;
    whilePreviewing([&](report::PreviewWindow* w) {
        if (!runEnded(w)) return false;
        seen = true;
        printedIsp = t6().fieldByName("Isp").asString();
        w->close();
        return true;
    });
    if (mouse)
        fx->click("SpeedButton11");
    else
        fx->page->SpeedButton11->click();
    QVERIFY(seen);
    QCOMPARE(printedIsp, QStringLiteral("Орловаа"));
    QCOMPARE(t6().state(), Dataset::State::Edit);
    QCOMPARE(number(), QStringLiteral("12"));
    QCOMPARE(fx->stored(t6(), num, "12", "Isp"), QStringLiteral("Орлова"));
    t6().cancel();
}

// The register walks the whole register from its first record, saving a pending change first, and the
// page then shows the last record.
void TestOutgoingPage::printRegisterEndsOnTheLastRecord_data() {
    QTest::addColumn<bool>("empty");
    QTest::newRow("three records") << false;
    QTest::newRow("empty register") << true;
}

void TestOutgoingPage::printRegisterEndsOnTheLastRecord() {
    QFETCH(bool, empty);
    start(empty ? std::function<void(TDM&)>() : std::function<void(TDM&)>(ProgramFixture::threeOutgoing));
    if (!empty) fx->typeInto("DBEdit18", QStringLiteral("а"));
    bool seen = false;
    closeWhenDone(&seen);
    fx->click("SpeedButton13");
    QVERIFY(seen);
    QCOMPARE(t6().state(), Dataset::State::Browse);
    if (empty) {
        QVERIFY(t6().isEmpty());
        return;
    }
    QCOMPARE(fx->stored(t6(), num, "10", "Isp"), QStringLiteral("Петрова"));
    QCOMPARE(number(), QStringLiteral("9"));
    QCOMPARE(fx->page->DBEdit5->text(), QStringLiteral("9"));
}

QTEST_MAIN(TestOutgoingPage)
#include "tst_outgoingpage.moc"
