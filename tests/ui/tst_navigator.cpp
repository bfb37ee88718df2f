// The navigator: its buttons in the window's order, enabled by the dataset's state, never taking the
// focus, and delete asking first.

#include "DBEdit.h"
#include "DBNavigator.h"
#include "SpeedButton.h"
#include "UiFixture.h"

#include <QTest>

using B = DBNavigator::Button;
Q_DECLARE_METATYPE(QList<B>)

class TestNavigator : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buttonsInTheWindowsOrder();
    void enabledByState_data();
    void enabledByState();
    void deleteAsks_data();
    void deleteAsks();
    void buttonsLeaveTheFocusWhereItWas();

private:
    std::unique_ptr<UiFixture> fx;
    std::unique_ptr<QWidget> window;
    DBNavigator* nav = nullptr;
    void fill(int records);
};

void TestNavigator::init() {
    fx = std::make_unique<UiFixture>();
    window = std::make_unique<QWidget>();
    window->resize(400, 100);
    nav = new DBNavigator(window.get());
    nav->setGeometry(0, 0, 250, 25);
    nav->bind(&fx->dm->DataSource7);
}

void TestNavigator::cleanup() {
    window.reset();
    fx.reset();
    QVERIFY(noWindowLeft());
}

void TestNavigator::fill(int records) {
    for (int i = 0; i < records; ++i)
        UiFixture::add(fx->dm->Table7, {{"Nazv", QStringLiteral("Тип %1").arg(i)}});
    fx->dm->Table7.first();
}

void TestNavigator::buttonsInTheWindowsOrder() {
    nav->setButtons({B::Post, B::Insert, B::Delete});
    QStringList names;
    for (auto* b : nav->findChildren<QAbstractButton*>())
        names << b->objectName();
    QCOMPARE(names, QStringList({"Post", "Insert", "Delete"}));
    QVERIFY(nav->button(B::Post)->x() < nav->button(B::Insert)->x());
    QVERIFY(nav->button(B::Insert)->x() < nav->button(B::Delete)->x());
    QCOMPARE(nav->button(B::First), nullptr);
}

void TestNavigator::enabledByState_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("enabled"); // F P N L I D E S C R: first, prior, next, last, insert, delete,
                                          // edit, post (S), cancel, refresh
    QTest::newRow("empty table") << 0 << ""
                                 << "I E R";
    QTest::newRow("on the first of three") << 3 << ""
                                           << "N L I D E R";
    QTest::newRow("in the middle") << 3 << "next"
                                   << "F P N L I D E R";
    QTest::newRow("on the last") << 3 << "last"
                                 << "F P I D E R";
    QTest::newRow("in edit") << 3 << "edit"
                             << "N L I D S C R";
    QTest::newRow("in insert") << 3 << "insert"
                               << "F P N L I D S C R";
}

void TestNavigator::enabledByState() {
    QFETCH(int, records);
    QFETCH(QString, step);
    QFETCH(QString, enabled);
    fill(records);
    Table& t = fx->dm->Table7;
    if (step == "next") t.next();
    if (step == "last") t.last();
    if (step == "edit") t.edit();
    if (step == "insert") t.insert();
    const QList<QPair<QString, B>> letters{{"F", B::First},  {"P", B::Prior},  {"N", B::Next}, {"L", B::Last},
                                           {"I", B::Insert}, {"D", B::Delete}, {"E", B::Edit}, {"S", B::Post},
                                           {"C", B::Cancel}, {"R", B::Refresh}};
    QStringList on;
    for (const auto& [letter, b] : letters)
        if (nav->button(b)->isEnabled()) on << letter;
    QCOMPARE(on.join(' '), enabled);
}

void TestNavigator::deleteAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("OK deletes") << int(QMessageBox::Ok) << 1;
    QTest::newRow("Cancel keeps") << int(QMessageBox::Cancel) << 2;
}

void TestNavigator::deleteAsks() {
    QFETCH(int, answer);
    QFETCH(int, left);
    fill(2);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto seen = answerNextModal(QMessageBox::StandardButton(answer));
    QTest::mouseClick(nav->button(B::Delete), Qt::LeftButton);
    QTRY_VERIFY(seen->seen);
    QCOMPARE(seen->text, QStringLiteral("Delete record?"));
    QCOMPARE(fx->dm->Table7.recordCount(), left);
}

void TestNavigator::buttonsLeaveTheFocusWhereItWas() {
    fill(3);
    auto* edit = new DBEdit(window.get());
    edit->setGeometry(10, 40, 100, 21);
    edit->bind(&fx->dm->DataSource7, "Nazv");
    auto* speed = new SpeedButton(window.get());
    speed->setGeometry(150, 40, 30, 21);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::mouseClick(nav->button(B::Next), Qt::LeftButton);
    QTest::mouseClick(speed, Qt::LeftButton);
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("Тип 1"));
}

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
