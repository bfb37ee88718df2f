// Waiting for another copy that holds a table (on the server: the rows of the table in its unfinished
// save): a wait of a moment goes unseen, a longer one shows the wait cursor until the program is back in
// its event loop.

#include "Application.h"
#include "DbFixture.h"
#include "Peer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

// The wait cursor is on (or not) after the operation, and off once the program is back in its event loop.
static void cursorShownUntilTheEventLoop(bool cursor) {
    const QCursor* shown = QGuiApplication::overrideCursor();
    QCOMPARE(shown != nullptr, cursor);
    if (shown) QCOMPARE(shown->shape(), Qt::WaitCursor);
    QCoreApplication::processEvents();
    QVERIFY(!QGuiApplication::overrideCursor());
}

class TestWaiting : public QObject {
    Q_OBJECT

private slots:
    void longWaitShowsTheWaitCursor_data();
    void longWaitShowsTheWaitCursor();
    void longWaitForAQueryShowsTheWaitCursor_data();
    void longWaitForAQueryShowsTheWaitCursor();
};

void TestWaiting::longWaitShowsTheWaitCursor_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("held"); // ms the other copy holds the journal file
    QTest::addColumn<bool>("cursor");
    engines::each([](auto row) {
        row("a moment") << 30 << false;
        row("longer") << 900 << true;
    });
}

void TestWaiting::longWaitShowsTheWaitCursor() {
    QFETCH(int, held);
    QFETCH(bool, cursor);
    Application kit;
    ENGINE_FIXTURE(db);
    Table& t = db.dm->Table3;
    DbFixture::add(t, "40");
    // Making the base may itself take longer than a moment on a busy machine; the program is back in its
    // event loop before the clerk's next operation.
    QCoreApplication::processEvents();
    QVERIFY(!QGuiApplication::overrideCursor());
    Peer holder;
    QCOMPARE(holder.ask(QStringLiteral("holdfor %1 %2").arg(QDir(db.dir.path()).filePath("J3.db")).arg(held)),
             QStringLiteral("ok"));
    QElapsedTimer clock;
    clock.start();
    t.edit();
    t.fieldByName("Isp").setValue("Петров");
    t.post();
    QVERIFY(clock.elapsed() < held + 2000);
    QCOMPARE(holder.answer(), QStringLiteral("released"));
    cursorShownUntilTheEventLoop(cursor);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp"), QStringList{"Петров"});
}

// A query's rows are read on a thread of their own; the clerk who waits for its first row while another
// copy holds the journal file (its tables keep the rollback journal, as on a network share) sees the wait
// cursor all the same. (With the log, and on the server, a read never waits.)
void TestWaiting::longWaitForAQueryShowsTheWaitCursor_data() {
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("cursor");
    QTest::newRow("a moment") << 30 << false;
    QTest::newRow("longer") << 900 << true;
}

void TestWaiting::longWaitForAQueryShowsTheWaitCursor() {
    QFETCH(int, held);
    QFETCH(bool, cursor);
    Application kit;
    RollbackJournal journal;
    DbFixture db;
    DbFixture::add(db.dm->Table3, "40", {"Control=01.12.2026"});
    QCoreApplication::processEvents();
    QVERIFY(!QGuiApplication::overrideCursor());
    Peer holder;
    QCOMPARE(holder.ask(QStringLiteral("holdfor %1 %2").arg(QDir(db.dir.path()).filePath("J3.db")).arg(held)),
             QStringLiteral("ok"));
    db.dm->Query6.run({{"D", QDate(2026, 12, 22)}});
    QCOMPARE(db.dm->Query6.fieldByName("Nom").asString(), QStringLiteral("40"));
    QCOMPARE(holder.answer(), QStringLiteral("released"));
    cursorShownUntilTheEventLoop(cursor);
    QVERIFY(!QTest::currentTestFailed());
}

QTEST_MAIN(TestWaiting)
#include "tst_waiting.moc"
