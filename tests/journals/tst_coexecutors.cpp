// The co-executor dialogs opened from the journal pages, bound to their journals.

#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "DbFixture.h"
#include "JournalFixture.h"
#include "JournalTestKeys.h"
#include "TForm26.h"
#include "TForm27.h"
#include "TForm6.h"

#include <QTest>

class tst_CoExecutors : public QObject {
    Q_OBJECT

    std::unique_ptr<JournalFixture> f;
    std::unique_ptr<TForm6> Form6;
    std::unique_ptr<TForm26> Form26;
    std::unique_ptr<TForm27> Form27;

    Table& decree() { return f->dm->Table3; }

private slots:
    // Every case on both engines.
    void init() {
        QFETCH(QString, engine);
        f = std::make_unique<JournalFixture>(false, engine);
        if (!f->ready) QSKIP(NO_PG_SERVER);
        for (QString name : {"Иванов", "Петров", "Сидоров"})
            JournalFixture::add(f->dm->Table4, {{"Fio", name}});
        JournalFixture::add(decree(), {{"Nom", "1"}, {"Isp1", "Иванов"}, {"Punkt1", "1.1"}});
        JournalFixture::add(decree(),
                            {{"Nom", "2"}, {"Isp1", "Сидоров"}, {"Punkt1", "2.4"}, {"Isp3", "Петров"}});
        JournalFixture::add(f->dm->Table2, {{"Nom", "1"}});
        Form6 = std::make_unique<TForm6>(*f->dm);
        Form26 = std::make_unique<TForm26>(*f->dm);
        Form27 = std::make_unique<TForm27>(*f->dm);
        f->openWindows(*Form6, *Form26, *Form27);
        QVERIFY(f->show());
        decree().first();
        f->dm->Table2.first();
    }
    void cleanup() {
        Form27.reset();
        Form26.reset();
        Form6.reset();
        f.reset();
        QVERIFY(noWindowLeft());
    }

    // The choice shows in "Соисполнители" before anything is saved; the item shows once its edit is
    // left; "Отменить" then saves both.
    void choiceShowsAtOnceInGroupBox_data() { engines::only(); }
    void choiceShowsAtOnceInGroupBox() {
        QTest::mouseClick(f->decree->BitBtn1, Qt::LeftButton);
        QVERIFY(Form6->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Form6.get()));
        QCOMPARE(Form6->pos(), QPoint(569, 470));
        QCOMPARE(Form6->windowTitle(), QStringLiteral("Добавление исполнителя"));
        QVERIFY(!(Form6->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(f->window->isEnabled()); // modeless

        Form6->DBLookupComboBox2->setFocus();
        testkeys::typeText(Form6->DBLookupComboBox2, QStringLiteral("П"));
        QCOMPARE(Form6->DBLookupComboBox2->shownText(), QStringLiteral("Петров"));
        QCOMPARE(f->decree->DBText2->text(), QStringLiteral("Петров"));
        QCOMPARE(decree().state(), Dataset::State::Edit);

        QTest::mouseClick(Form6->DBEdit2, Qt::LeftButton);
        QTest::keyClicks(Form6->DBEdit2, "3.2");
        QCOMPARE(f->decree->DBText5->text(), QString());
        QTest::mouseClick(Form6->DBEdit3, Qt::LeftButton);
        QCOMPARE(f->decree->DBText5->text(), QStringLiteral("3.2"));

        Form6->close();
        QVERIFY(!Form6->isVisible());
        QCOMPARE(decree().state(), Dataset::State::Edit); // closing saves nothing
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        QTest::mouseClick(f->decree->BitBtn40, Qt::LeftButton); // "Отменить" saves a changed record
        QCOMPARE(decree().state(), Dataset::State::Browse);
        Table check(QStringLiteral("Check"), f->dm->database, decree().definition());
        check.open();
        QVERIFY(check.locate(QStringLiteral("Nom"), QStringLiteral("1")));
        QCOMPARE(check.fieldByName("Isp2").asString(), QStringLiteral("Петров"));
        QCOMPARE(check.fieldByName("Punkt2").asString(), QStringLiteral("3.2"));
    }

    // With the dialog open, the page's arrows change what it shows.
    // An item typed and left by closing the dialog shows in "Соисполнители" at once, unsaved.
    void itemTypedShowsWhenTheDialogCloses_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("letters");
        QTest::addColumn<int>("pair");
        engines::each([](auto row) {
            for (bool letters : {false, true})
                for (int pair : {1, 2, 3})
                    row(qPrintable(QStringLiteral("%1, item %2").arg(letters ? "Form26" : "Form6").arg(pair)))
                        << letters << pair;
        });
    }
    void itemTypedShowsWhenTheDialogCloses() {
        QFETCH(bool, letters);
        QFETCH(int, pair);
        CoExecutorDialog* dialog = letters ? static_cast<CoExecutorDialog*>(Form26.get()) : Form6.get();
        if (letters) f->TabSheet2->showPage();
        QTest::mouseClick(letters ? f->letters->BitBtn8 : f->decree->BitBtn1, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        DBEdit* item = QList<DBEdit*>{dialog->DBEdit1, dialog->DBEdit2, dialog->DBEdit3}[pair - 1];
        QTest::mouseClick(item, Qt::LeftButton);
        QTest::keyClick(item, Qt::Key_End);
        QTest::keyClicks(item, "9");
        const QString name = QStringLiteral("DBText%1").arg((letters ? 9 : 3) + pair);
        auto* shown = f->window->findChild<QLabel*>(name);
        QVERIFY(shown);
        const QString typed = item->text();
        QVERIFY(shown->text() != typed);
        dialog->close();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(shown->text(), typed);
        Table& journal = letters ? f->dm->Table2 : decree();
        QCOMPARE(journal.state(), Dataset::State::Edit); // closing saves nothing
        QCOMPARE(f->storedField(journal, "1", QStringLiteral("Punkt%1").arg(pair)),
                 letters || pair != 1 ? QString() : QStringLiteral("1.1"));
    }

    void steppingRecordsChangesDialog_data() { engines::only(); }
    void steppingRecordsChangesDialog() {
        QTest::mouseClick(f->decree->BitBtn1, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(Form6.get()));
        QCOMPARE(Form6->DBLookupComboBox1->shownText(), QStringLiteral("Иванов"));
        QCOMPARE(Form6->DBEdit1->text(), QStringLiteral("1.1"));
        QCOMPARE(Form6->DBLookupComboBox3->shownText(), QString());
        QTest::mouseClick(f->decree->BitBtn4, Qt::LeftButton);
        QCOMPARE(Form6->DBLookupComboBox1->shownText(), QStringLiteral("Сидоров"));
        QCOMPARE(Form6->DBEdit1->text(), QStringLiteral("2.4"));
        QCOMPARE(Form6->DBLookupComboBox3->shownText(), QStringLiteral("Петров"));
        QCOMPARE(f->dm->Table4.fieldByName("Fio").asString(), QStringLiteral("Петров"));
        Form6->close();
    }

    // Both dialogs can stand open; each works on its own journal.
    void bothDialogsOpenTogether_data() { engines::only(); }
    void bothDialogsOpenTogether() {
        QTest::mouseClick(f->decree->BitBtn1, Qt::LeftButton);
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        f->TabSheet2->showPage();
        QTest::mouseClick(f->letters->BitBtn8, Qt::LeftButton);
        QVERIFY(Form6->isVisible());
        QVERIFY(Form26->isVisible());
        QCOMPARE(Form26->pos(), QPoint(572, 472));
        QVERIFY(QTest::qWaitForWindowActive(Form26.get()));
        Form26->DBLookupComboBox1->setFocus();
        testkeys::typeText(Form26->DBLookupComboBox1, QStringLiteral("С"));
        QCOMPARE(f->dm->Table2.fieldByName("Isp1").asString(), QStringLiteral("Сидоров"));
        QCOMPARE(f->letters->DBText7->text(), QStringLiteral("Сидоров"));
        QCOMPARE(f->dm->Table2.state(), Dataset::State::Edit);
        QCOMPARE(decree().state(), Dataset::State::Browse);
        QCOMPARE(Form6->DBLookupComboBox1->shownText(), QStringLiteral("Иванов"));
        // Pressing the button again brings the open dialog to the front, still one window.
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        QTest::mouseClick(f->letters->BitBtn8, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(Form26.get()));
        Form6->close();
        Form26->close();
    }
};

QTEST_MAIN(tst_CoExecutors)
#include "tst_coexecutors.moc"
