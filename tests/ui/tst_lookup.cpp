// The lookup box: the key shown from the bound field with the list dataset moved to it, the ways of
// selecting, the click event on every selection and on nothing else, and a name no longer in the list.

#include "DBLookupComboBox.h"
#include "UiFixture.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

class TestLookup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheBoundNameAndMovesTheList();
    void aNameMissingFromTheListShowsNothing();
    void selection_data();
    void selection();
    void clickFiresOnlyOnSelection();
    void unboundBoxKeepsItsOwnKey();
    void emptyBoxStartsAtTheFirstName_data();
    void emptyBoxStartsAtTheFirstName();
    void typingAgainSearchesAfresh();
    void readOnlyFieldCannotBeSelected();

private:
    std::unique_ptr<UiFixture> fx;
    std::unique_ptr<QWidget> window;
    DBLookupComboBox* box = nullptr;
    QString listName() { return fx->dm->Table4.fieldByName("Fio").asString(); }
    void showWindow();
};

void TestLookup::init() {
    fx = std::make_unique<UiFixture>();
    for (const char* name : {"Алексеев", "Борисов", "борщов", "Васильев"})
        UiFixture::add(fx->dm->Table4, {{"Fio", name}});
    fx->dm->Table4.first();
    UiFixture::add(fx->dm->Table3, {{"Nom", "1"}, {"Isp", "Борисов"}});
    UiFixture::add(fx->dm->Table3, {{"Nom", "2"}, {"Isp", "Уволенный"}});
    UiFixture::add(fx->dm->Table3, {{"Nom", "3"}});
    fx->dm->Table3.first();
    window = std::make_unique<QWidget>();
    window->resize(300, 100);
    box = new DBLookupComboBox(window.get());
    box->setGeometry(10, 10, 200, 21);
    box->setList(&fx->dm->DataSource4, "Fio", "Fio");
    box->bind(&fx->dm->DataSource3, "Isp");
}

void TestLookup::cleanup() {
    window.reset();
    fx.reset();
    QVERIFY(noWindowLeft());
}

void TestLookup::showWindow() {
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
}

void TestLookup::showsTheBoundNameAndMovesTheList() {
    QCOMPARE(box->shownText(), QStringLiteral("Борисов"));
    QCOMPARE(listName(), QStringLiteral("Борисов"));
    fx->dm->Table4.last();
    // The same record shown again holds the same name: nothing changed, so the list stays where its own
    // window put it.
    fx->dm->Table3.refresh();
    QCOMPARE(listName(), QStringLiteral("Васильев"));
    QCOMPARE(box->shownText(), QStringLiteral("Борисов"));
}

void TestLookup::aNameMissingFromTheListShowsNothing() {
    fx->dm->Table3.next(); // "Уволенный" is no longer an executor
    QCOMPARE(box->shownText(), QString());
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(listName(), QStringLiteral("Борисов")); // the list stays where it was
    QCOMPARE(fx->dm->Table3.fieldByName("Isp").asString(), QStringLiteral("Уволенный"));
    QCOMPARE(fx->dm->Table3.state(), Dataset::State::Browse);
    fx->dm->Table3.next(); // an empty field shows nothing too
    QCOMPARE(box->shownText(), QString());
}

void TestLookup::selection_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("selected");
    QTest::newRow("drop-down row") << "popup"
                                   << "3"
                                   << "Васильев";
    QTest::newRow("drop-down, the name shown") << "popup"
                                               << "1"
                                               << "Борисов";
    QTest::newRow("Down") << "key"
                          << "down"
                          << "борщов";
    QTest::newRow("Up") << "key"
                        << "up"
                        << "Алексеев";
    QTest::newRow("typed prefix") << "type"
                                  << "вас"
                                  << "Васильев";
    QTest::newRow("typed prefix in capitals") << "type"
                                              << "БОРЩ"
                                              << "борщов";
    QTest::newRow("typed prefix, first match") << "type"
                                               << "бор"
                                               << "Борисов";
}

void TestLookup::selection() {
    QFETCH(QString, way);
    QFETCH(QString, input);
    QFETCH(QString, selected);
    showWindow();
    QSignalSpy clicks(box, &DBLookupComboBox::clicked);
    if (way == "popup") {
        box->showPopup();
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        QModelIndex row = view->model()->index(input.toInt(), 0);
        view->scrollTo(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    } else if (way == "key") {
        QTest::keyClick(box, input == "up" ? Qt::Key_Up : Qt::Key_Down);
    } else {
        typeText(box, input);
    }
    QTRY_COMPARE(clicks.size(), way == "type" ? int(input.size()) : 1);
    QCOMPARE(box->shownText(), selected);
    QCOMPARE(fx->dm->Table3.fieldByName("Isp").asString(), selected);
    QCOMPARE(fx->dm->Table3.state(), Dataset::State::Edit);
    QCOMPARE(listName(), selected);
}

void TestLookup::clickFiresOnlyOnSelection() {
    showWindow();
    QSignalSpy clicks(box, &DBLookupComboBox::clicked);
    // A plain mouse click opens the list; closing it without choosing selects nothing.
    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_VERIFY(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Escape);
    QTRY_VERIFY(!box->view()->isVisible());
    fx->dm->Table3.next();
    fx->dm->Table3.prior();
    typeText(box, "я"); // no name begins so
    QCOMPARE(clicks.size(), 0);
    QCOMPARE(fx->dm->Table3.state(), Dataset::State::Browse);
    // Up on the first name selects it again, and that is a selection.
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(box->shownText(), QStringLiteral("Алексеев"));
}

void TestLookup::unboundBoxKeepsItsOwnKey() {
    DBLookupComboBox own(window.get());
    own.setList(&fx->dm->DataSource4, "Fio", "Fio");
    QSignalSpy clicks(&own, &DBLookupComboBox::clicked);
    own.setKeyValue(QStringLiteral("Васильев"));
    QCOMPARE(own.shownText(), QStringLiteral("Васильев"));
    QCOMPARE(listName(), QStringLiteral("Васильев"));
    QCOMPARE(clicks.size(), 0);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    own.setFocus();
    QTest::keyClick(&own, Qt::Key_Up);
    QCOMPARE(own.keyValue().toString(), QStringLiteral("борщов"));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(fx->dm->Table3.state(), Dataset::State::Browse);
}

void TestLookup::emptyBoxStartsAtTheFirstName_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Up") << int(Qt::Key_Up);
}

// A box that shows nothing (as the control dialogs' executor box at first) selects the first name,
// wherever the list dataset stands.
void TestLookup::emptyBoxStartsAtTheFirstName() {
    QFETCH(int, key);
    DBLookupComboBox own(window.get());
    own.setList(&fx->dm->DataSource4, "Fio", "Fio");
    fx->dm->Table4.next(); // "Борисов"
    QCOMPARE(own.shownText(), QString());
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    own.setFocus();
    QSignalSpy clicks(&own, &DBLookupComboBox::clicked);
    QTest::keyClick(&own, Qt::Key(key));
    QCOMPARE(own.shownText(), QStringLiteral("Алексеев"));
    QCOMPARE(listName(), QStringLiteral("Алексеев"));
    QCOMPARE(clicks.size(), 1);
}

// Typing the name shown once more, after a pause, selects it again: the typed text starts afresh.
void TestLookup::typingAgainSearchesAfresh() {
    DBLookupComboBox own(window.get());
    own.setList(&fx->dm->DataSource4, "Fio", "Fio");
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    own.setFocus();
    QSignalSpy clicks(&own, &DBLookupComboBox::clicked);
    typeText(&own, "вас");
    QCOMPARE(own.shownText(), QStringLiteral("Васильев"));
    QCOMPARE(clicks.size(), 3);
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    typeText(&own, "бор");
    QCOMPARE(own.shownText(), QStringLiteral("Борисов"));
    QCOMPARE(clicks.size(), 6);
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    typeText(&own, "бор");
    QCOMPARE(clicks.size(), 9);
    QCOMPARE(own.shownText(), QStringLiteral("Борисов"));
}

void TestLookup::readOnlyFieldCannotBeSelected() {
    // The executors' own number is assigned by the database: a box bound to it cannot select.
    DBLookupComboBox numbers(window.get());
    numbers.setList(&fx->dm->DataSource4, "Nom", "Fio");
    numbers.bind(&fx->dm->DataSource4, "Nom");
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    numbers.setFocus();
    QSignalSpy clicks(&numbers, &DBLookupComboBox::clicked);
    QTest::keyClick(&numbers, Qt::Key_Down);
    typeText(&numbers, "вас");
    QCOMPARE(clicks.size(), 0);
    QCOMPARE(fx->dm->Table4.state(), Dataset::State::Browse);
}

QTEST_MAIN(TestLookup)
#include "tst_lookup.moc"
