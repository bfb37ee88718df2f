// The journal pages inside the real main window: built on TabSheet3 and TabSheet2 when the program
// starts, the decree page holding the date picker the window set to today, and the letters page
// reading it.

#include "BaseFolder.h"
#include "DbFixture.h"
#include "JournalPages.h"
#include "Program.h"

#include <QTemporaryDir>
#include <QTest>

class TestJournalWiring : public QObject {
    Q_OBJECT
private slots:
    void pagesInTheMainWindow_data() { engines::only(); }
    void pagesInTheMainWindow();
};

void TestJournalWiring::pagesInTheMainWindow() {
    QFETCH(QString, engine);
    QTemporaryDir dir;
    if (!useEngine(engine, dir.path())) QSKIP(NO_PG_SERVER);
    basefolder::create(dir.path());
    auto program = program::create(dir.path());
    TForm1& form = *program->Form1;
    QVERIFY(form.DecreePage && form.LettersPage);
    QCOMPARE(&form.DecreePage->sheet(), static_cast<QWidget*>(form.TabSheet3));
    QCOMPARE(&form.LettersPage->sheet(), static_cast<QWidget*>(form.TabSheet2));
    QCOMPARE(&form.DecreePage->journal(), &program->DM->Table3);
    QCOMPARE(&form.LettersPage->journal(), &program->DM->Table2);
    // One date picker: the one the window made at its creation, still set to today.
    QCOMPARE(form.DecreePage->DateTimePicker1, form.DateTimePicker1);
    QCOMPARE(form.TabSheet3->findChildren<DateTimePicker*>().size(), 1);
    QCOMPARE(form.DateTimePicker1->date(), QDate::currentDate());
    QVERIFY(form.TabSheet2->findChild<QWidget*>("DBEdit12"));

    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.DateTimePicker1->setDate(QDate(2023, 1, 31));
    form.TabSheet2->showPage();
    QTest::mouseClick(form.LettersPage->DBEdit13, Qt::LeftButton);
    QCOMPARE(form.LettersPage->DBEdit13->text(), QStringLiteral("02.03.2023"));
    QCOMPARE(program->DM->Table2.state(), Dataset::State::Insert);
    QCOMPARE(program->DM->Table3.state(), Dataset::State::Browse);
}

QTEST_MAIN(TestJournalWiring)
#include "tst_journal_wiring.moc"
