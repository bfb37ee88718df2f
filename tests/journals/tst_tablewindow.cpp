// The decree table window over the decree page's journal: one current record for both, in-place editing,
// the navigator, and a grid that reads only the rows it shows.

#include "DBNavigator.h"
#include "DBRichEdit.h"
#include "DbFixture.h"
#include "JournalFixture.h"
#include "JournalTestKeys.h"
#include "RecordGrid.h"
#include "TForm26.h"
#include "TForm27.h"
#include "TForm6.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

QString number(int i) {
    return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
}

} // namespace

class tst_TableWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<JournalFixture> f;
    std::unique_ptr<TForm6> Form6;
    std::unique_ptr<TForm26> Form26;
    std::unique_ptr<TForm27> Form27;

    Table& journal() { return f->dm->Table3; }
    QString nom() { return journal().fieldByName("Nom").asString(); }
    RecordGrid* grid() { return Form27->DBGrid1; }

    // Journal numbers 0001 to `records`, administration numbers counting down.
    void open(int records) {
        for (int i = 1; i <= records; ++i)
            JournalFixture::add(
                journal(),
                {{"Nom", number(i)}, {"Nom_a", number(10000 - i)}, {"Fabula", "Сводка " + number(i)}});
        journal().first();
        Form6 = std::make_unique<TForm6>(*f->dm);
        Form26 = std::make_unique<TForm26>(*f->dm);
        Form27 = std::make_unique<TForm27>(*f->dm);
        f->openWindows(*Form6, *Form26, *Form27);
        QVERIFY(f->show());
        QTest::mouseClick(f->decree->BitBtn9, Qt::LeftButton); // "Таблица"
        QVERIFY(Form27->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Form27.get()));
        QVERIFY(f->window->isEnabled());
    }
    void clickCell(int row, int column) {
        QTableView* v = grid()->view();
        QRect r = v->visualRect(v->model()->index(row, column));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    }
    void backToPage() {
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
    }
    // The grid's current row is the journal's current record.
    // Keys go where the focus is, as on a desktop: the first opens the cell editor, the rest go into it.
    void typeIntoGrid(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }
    bool sameRecord() {
        int row = grid()->currentRow();
        return row >= 0 && grid()->cellText(row, 0) == nom() && f->decree->DBEdit1->text() == nom() &&
               grid()->view()->currentIndex().row() == row;
    }

private slots:
    // Every case on both engines: the grid reads its screens through the engine's moves.
    void init() {
        QFETCH(QString, engine);
        f = std::make_unique<JournalFixture>(false, engine);
        if (!f->ready) QSKIP(NO_PG_SERVER);
    }
    void cleanup() {
        Form27.reset();
        Form26.reset();
        Form6.reset();
        f.reset();
        QVERIFY(noWindowLeft());
    }

    void rowClickMovesPage_data() { engines::only(); }
    void rowClickMovesPage() {
        open(12);
        QCOMPARE(grid()->rowCount(), 12);
        clickCell(4, 2);
        QCOMPARE(nom(), number(5));
        QCOMPARE(f->decree->DBEdit1->text(), number(5));
        QVERIFY(Form27->DBRichEdit1->toPlainText().contains(number(5)));
        QVERIFY(sameRecord());
        // The indicator marks the current row.
        QCOMPARE(grid()->view()->model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("▶"));
        QCOMPARE(grid()->view()->model()->headerData(3, Qt::Vertical).toString(), QString());
    }

    // The page's arrows move the selection, also past the rows the screen holds.
    void pageArrowsMoveSelection_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("steps");
        engines::each([](auto row) {
            row("one") << 1;
            row("past the screen") << 45;
            row("to the end") << 80;
        });
    }
    void pageArrowsMoveSelection() {
        QFETCH(int, steps);
        open(60);
        backToPage();
        for (int i = 0; i < steps; ++i)
            QTest::mouseClick(f->decree->BitBtn4, Qt::LeftButton);
        QCOMPARE(nom(), number(std::min(1 + steps, 60)));
        QVERIFY(sameRecord());
        QCOMPARE(grid()->rowCount(), grid()->visibleRows());
        QTest::mouseClick(f->decree->BitBtn3, Qt::LeftButton);
        QVERIFY(sameRecord());
    }

    // A cell typed into puts the journal into edit; the navigator's cancel drops the change, while the
    // page's "Отменить" saves it.
    void navigatorCancelDropsWhatRefreshSaves_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("navigatorCancel");
        engines::each([](auto row) {
            row("navigator cancel") << true;
            row("page refresh") << false;
        });
    }
    void navigatorCancelDropsWhatRefreshSaves() {
        QFETCH(bool, navigatorCancel);
        open(5);
        clickCell(2, 2);
        typeIntoGrid("A77");
        QCOMPARE(journal().state(), Dataset::State::Edit);
        QCOMPARE(grid()->view()->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("I"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the editor commits from the loop
        QTRY_COMPARE(journal().fieldByName("Nom_a").asString(), QStringLiteral("A77"));
        QCOMPARE(f->decree->DBEdit3->text(), QStringLiteral("A77"));
        if (navigatorCancel) {
            QTest::mouseClick(Form27->DBNavigator1->button(DBNavigator::Button::Cancel), Qt::LeftButton);
        } else {
            backToPage();
            QTest::mouseClick(f->decree->BitBtn40, Qt::LeftButton);
        }
        QCOMPARE(journal().state(), Dataset::State::Browse);
        Table check(QStringLiteral("Check"), f->dm->database, journal().definition());
        check.open();
        QVERIFY(check.locate(QStringLiteral("Nom"), number(3)));
        QCOMPARE(check.fieldByName("Nom_a").asString(),
                 navigatorCancel ? number(9997) : QStringLiteral("A77"));
        QCOMPARE(grid()->cellText(2, 2), check.fieldByName("Nom_a").asString());
    }

    // Insert begins a new row; leaving the grid drops it when untouched and keeps it when typed into.
    void insertDroppedWhenUntouched_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("type");
        engines::each([](auto row) {
            row("untouched") << false;
            row("typed into") << true;
        });
    }
    void insertDroppedWhenUntouched() {
        QFETCH(bool, type);
        open(3);
        clickCell(1, 0);
        QTest::keyClick(grid()->view(), Qt::Key_Insert);
        QCOMPARE(journal().state(), Dataset::State::Insert);
        QCOMPARE(grid()->rowCount(), 4);
        QCOMPARE(grid()->currentRow(), 1);
        QCOMPARE(grid()->cellText(1, 0), QString());
        QCOMPARE(grid()->cellText(2, 0), number(2));
        QCOMPARE(grid()->view()->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("*"));
        if (type) typeIntoGrid("0009");
        QTest::mouseClick(Form27->DBRichEdit1, Qt::LeftButton);
        if (type) {
            QCOMPARE(journal().state(), Dataset::State::Insert);
            QCOMPARE(nom(), QStringLiteral("0009"));
            journal().post();
            QCOMPARE(f->stored(journal()), qint64(4));
            QVERIFY(sameRecord());
        } else {
            QCOMPARE(journal().state(), Dataset::State::Browse);
            QCOMPARE(grid()->rowCount(), 3);
            QCOMPARE(nom(), number(2));
            QCOMPARE(f->stored(journal()), qint64(3));
        }
    }

    // Ctrl+Delete asks "Delete record?" and deletes only on OK.
    void ctrlDeleteAsksFirst_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("ok");
        engines::each([](auto row) {
            row("OK") << true;
            row("Cancel") << false;
        });
    }
    void ctrlDeleteAsksFirst() {
        QFETCH(bool, ok);
        open(4);
        clickCell(1, 0);
        auto answer = testkeys::answerNextBox(ok ? QMessageBox::Ok : QMessageBox::Cancel);
        QTest::keyClick(grid()->view(), Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(answer->seen);
        QCOMPARE(answer->text, QStringLiteral("Delete record?"));
        QCOMPARE(f->stored(journal()), qint64(ok ? 3 : 4));
        QCOMPARE(nom(), number(ok ? 3 : 2));
        QVERIFY(sameRecord());
        QCOMPARE(grid()->rowCount(), ok ? 3 : 4);
        QCOMPARE(grid()->cellText(1, 0), number(ok ? 3 : 2));
    }

    // A hidden window reads nothing while the journal is walked (as the register walks it), and shows
    // the record the walk ended on when it is shown again.
    void hiddenWindowReadsNothing_data() { engines::only(); }
    void hiddenWindowReadsNothing() {
        open(200);
        Form27->close();
        const qint64 before = grid()->rowsRead();
        for (journal().first(); !journal().eof(); journal().next()) {
        }
        QCOMPARE(grid()->rowsRead(), before);
        backToPage();
        QTest::mouseClick(f->decree->BitBtn9, Qt::LeftButton);
        QVERIFY(Form27->isVisible());
        QCOMPARE(nom(), number(200));
        QVERIFY(sameRecord());
        QCOMPARE(grid()->currentRow(), grid()->rowCount() - 1);
    }

    void emptyJournalShowsEmptyGrid_data() { engines::only(); }
    void emptyJournalShowsEmptyGrid() {
        open(0);
        QCOMPARE(grid()->rowCount(), 0);
        QCOMPARE(grid()->currentRow(), -1);
        QCOMPARE(Form27->DBRichEdit1->toPlainText(), QString());
        QCOMPARE(grid()->view()->model()->columnCount(), 18);
    }

    // Each jump reads about one screen of rows, not the journal.
    void jumpsReadOneScreen_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("jump");
        engines::each([](auto row) {
            row("last") << "last";
            row("nearest in the middle") << "nearest";
            row("page down") << "page";
            row("first") << "first";
            row("next") << "next";
        });
    }
    void jumpsReadOneScreen() {
        QFETCH(QString, jump);
        open(300);
        journal().findNearest(number(150));
        const qint64 before = grid()->rowsRead();
        if (jump == "last") journal().last();
        if (jump == "nearest") journal().findNearest(number(200));
        if (jump == "page") QTest::keyClick(grid()->view(), Qt::Key_PageDown);
        if (jump == "first") journal().first();
        if (jump == "next") {
            // Steps are followed on the screen: a step reads the neighbour that proves it, no screen.
            for (int i = 0; i < 3 * grid()->visibleRows(); ++i)
                journal().next();
            QVERIFY(grid()->rowsRead() - before <= 3 * grid()->visibleRows() * 2);
        }
        QVERIFY(sameRecord());
        QCOMPARE(grid()->rowCount(), grid()->visibleRows());
        QVERIFY2(grid()->rowsRead() - before <= 4 * grid()->visibleRows(),
                 qPrintable(QString::number(grid()->rowsRead() - before)));
        QStringList shown;
        for (int r = 0; r < grid()->rowCount(); ++r)
            shown << grid()->cellText(r, 0);
        QStringList sorted = shown;
        sorted.sort();
        QCOMPARE(shown, sorted);
    }

    // Page Down and Page Up move the journal a screen on and read that screen once: the rows the move
    // passes are the rows shown. The current row goes down (or up) as far as the screen lets it and the
    // screen follows at its edge; at either end of the journal the move stops at its last (first) record.
    void pageKeysReadTheScreenOnce_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("fromEnd"); // the screen shows the journal's last records, else its first
        QTest::addColumn<int>("row");      // the row clicked before the key
        QTest::addColumn<bool>("down");
        engines::each([](auto row) {
            row("down from the top row") << false << 0 << true;
            row("down from a middle row") << false << 10 << true;
            row("down to the end") << true << 10 << true;
            row("up from the bottom row") << true << -1 << false;
            row("up from a middle row") << true << 10 << false;
            row("up to the start") << false << 10 << false;
        });
    }
    void pageKeysReadTheScreenOnce() {
        QFETCH(bool, fromEnd);
        QFETCH(int, row);
        QFETCH(bool, down);
        const int records = 300;
        open(records);
        if (fromEnd) QTest::keyClick(grid()->view(), Qt::Key_End, Qt::ControlModifier);
        const int n = grid()->visibleRows();
        QVERIFY(3 * n < records);
        if (row < 0) row = n - 1;
        clickCell(row, 0);
        const int top = fromEnd ? records - n + 1 : 1; // the number in the top row
        QCOMPARE(nom(), number(top + row));

        const qint64 before = grid()->rowsRead();
        QTest::keyClick(grid()->view(), down ? Qt::Key_PageDown : Qt::Key_PageUp);
        const int target = std::clamp(top + row + (down ? n : -n), 1, records);
        const int moved = std::abs(target - (top + row));
        const int nowRow = down ? std::min(row + moved, n - 1) : std::max(row - moved, 0);
        QVERIFY2(grid()->rowsRead() - before <= moved,
                 qPrintable(
                     QStringLiteral("%1 rows read to move %2").arg(grid()->rowsRead() - before).arg(moved)));
        QCOMPARE(nom(), number(target));
        QVERIFY(sameRecord());
        QCOMPARE(grid()->currentRow(), nowRow);
        QCOMPARE(grid()->rowCount(), n);
        for (int r = 0; r < n; ++r)
            QCOMPARE(grid()->cellText(r, 0), number(target - nowRow + r));
        // The scroll bar tells an end only where the move stopped at it.
        QCOMPARE(grid()->scrollBar()->value(), target == records && moved < n ? 4
                                               : target == 1 && moved < n     ? 0
                                                                              : 2);
    }
};

QTEST_MAIN(tst_TableWindow)
#include "tst_tablewindow.moc"
