// The quick searches, the co-executor dialogs and the decree table window inside the real program:
// created at start-up, hidden, and reached from the journal pages.

#include "BaseFolder.h"
#include "DbFixture.h"
#include "JournalTestKeys.h"
#include "Program.h"
#include "RecordGrid.h"
#include "TDecreePage.h"
#include "TForm26.h"
#include "TForm27.h"
#include "TForm6.h"
#include "TLettersPage.h"

#include <QAbstractButton>
#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

class tst_WindowsWiring : public QObject {
    Q_OBJECT
private slots:
    void windowsFromThePages_data() { engines::only(); }
    void windowsFromThePages() {
        QFETCH(QString, engine);
        QTemporaryDir dir;
        // A row whose engine cannot be set up is skipped, not failed.
        if (!useEngine(engine, dir.path())) QSKIP(NO_PG_SERVER);
        basefolder::create(dir.path());
        {
            auto p = program::create(dir.path());
            Table& decree = p->DM->Table3;
            // "12" stands between "1" and "2", so the search has to pass the first record and
            // cannot succeed by staying where it was or by going to the end.
            for (QString nom : {"1", "12", "2"}) {
                decree.insert();
                decree.fieldByName("Nom").setText(nom);
                decree.post();
            }
            QVERIFY(!p->Form6->isVisible() && !p->Form26->isVisible() && !p->Form27->isVisible());
            p->Form1->show();
            QVERIFY(QTest::qWaitForWindowActive(p->Form1.get()));
            TDecreePage& page = *p->Form1->DecreePage;

            QTest::mouseClick(page.Edit6, Qt::LeftButton);
            // The keys arrive one by one: after "1" the first record already matches, and the "2"
            // has to move the search on to the second.
            QTest::keyClicks(page.Edit6, "12");
            QCOMPARE(decree.fieldByName("Nom").asString(), QStringLiteral("12"));

            // "Таблица" takes the focus from the search, which empties it: the window comes up on the
            // record found.
            QTest::mouseClick(page.BitBtn9, Qt::LeftButton);
            QVERIFY(p->Form27->isVisible());
            QCOMPARE(page.Edit6->text(), QString());
            RecordGrid& grid = *p->Form27->DBGrid1;
            // Rows count from 0, so "12", the second of the three records, is row 1.
            QCOMPARE(grid.currentRow(), 1);
            QCOMPARE(grid.cellText(1, 0), QStringLiteral("12"));
            QVERIFY(p->Form1->isEnabled());

            // The window just opened may hold the activation, so the main one is brought back and
            // waited for before the next click.
            p->Form1->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(p->Form1.get()));
            QTest::mouseClick(page.BitBtn1, Qt::LeftButton);
            QVERIFY(p->Form6->isVisible());
            p->Form1->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(p->Form1.get()));
            p->Form1->TabSheet2->showPage();
            QTest::mouseClick(p->Form1->LettersPage->BitBtn8, Qt::LeftButton);
            QVERIFY(p->Form26->isVisible());
            // Form6 was opened first and must still be there: opening one of these windows does
            // not close another.
            QVERIFY(p->Form6->isVisible());
        }
        QVERIFY(noWindowLeft());
    }

    // The small modeless windows opened from the pages and the menu stay above the main window: it owns
    // them, and stays usable beside them. The decree table window is a window of its own, owned by none.
    void modelessWindowsOwnedByTheMainWindow_data() {
        QTest::addColumn<int>("page");       // 0 decree, 1 letters, 2 outgoing
        QTest::addColumn<QString>("button"); // a button of the page, or an item of the main menu
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("owned");
        QTest::newRow("Добавить исполнителя, decree") << 0 << "BitBtn1"
                                                      << "Form6" << true;
        QTest::newRow("Добавить исполнителя, letters") << 1 << "BitBtn8"
                                                       << "Form26" << true;
        QTest::newRow("Добавить организацию") << 2 << "SpeedButton12"
                                              << "Form15" << true;
        QTest::newRow("Автор") << 0 << "N17"
                               << "Form8" << true;
        QTest::newRow("Таблица") << 0 << "BitBtn9"
                                 << "Form27" << false;
    }
    void modelessWindowsOwnedByTheMainWindow() {
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(bool, owned);
        QTemporaryDir dir;
        basefolder::create(dir.path());
        {
            auto p = program::create(dir.path());
            p->Form1->show();
            QVERIFY(QTest::qWaitForWindowActive(p->Form1.get()));
            TabSheet* sheets[] = {p->Form1->TabSheet3, p->Form1->TabSheet2, p->Form1->TabSheet1};
            sheets[page]->showPage();
            if (auto* item = p->Form1->findChild<QAction*>(button)) {
                item->trigger();
            } else {
                auto* pressed = p->Form1->findChild<QAbstractButton*>(button);
                QVERIFY(pressed);
                QTest::mouseClick(pressed, Qt::LeftButton);
            }
            QWidget* shown = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == window) shown = w;
            QVERIFY(shown && shown->isVisible());
            QVERIFY(shown->windowHandle());
            QCOMPARE(shown->windowHandle()->transientParent(), owned ? p->Form1->windowHandle() : nullptr);
            // The type a window manager keeps above the window it is transient for; a window of its own
            // is a plain window.
            QCOMPARE(shown->windowType(), owned ? Qt::Dialog : Qt::Window);
            QVERIFY(!shown->isModal());
            QVERIFY(p->Form1->isEnabled());
            if (window == "Form15") p->DM->Table8.cancel();
            shown->close();
        }
        QVERIFY(noWindowLeft());
    }
};

QTEST_MAIN(tst_WindowsWiring)
#include "tst_windows_wiring.moc"
