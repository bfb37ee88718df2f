// The quick search of the journal pages, driven by clicks and typing into the real page controls.

#include "DbFixture.h"
#include "JournalFixture.h"
#include "JournalTestKeys.h"
#include "PageSink.h"
#include "RecordGrid.h"
#include "ReportRun.h"
#include "TForm27.h"
#include "TQR7.h"

#include <QTest>

namespace {

// Journal number, administration number. In text order the numbers run 101, 115, 12, 125, 2, 30, and the
// administration numbers 1, 22, 300, 50, 7, 8.
const QList<QPair<QString, QString>> decrees = {
    {"2", "8"}, {"115", "7"}, {"30", "22"}, {"12", "300"}, {"125", "1"}, {"101", "50"},
};

// The journal numbers the decree register prints, in the order it prints them.
QStringList registerNumbers(TDM& dm) {
    struct Collect : report::PageSink {
        QStringList numbers;
        void addPage(report::Page&& page) override {
            for (const report::PageOp& op : page.ops)
                for (const auto& [nom, noma] : decrees)
                    if (op.kind == report::OpKind::Text && op.text == nom) numbers << nom;
        }
    } sink;
    TQR7 QR7(dm);
    report::RunOptions options;
    options.today = QDate(2026, 12, 22);
    options.processEvents = false;
    report::runReport(QR7, sink, options);
    return sink.numbers;
}

} // namespace

class tst_QuickSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<JournalFixture> f;

    Table& journal() { return f->dm->Table3; }
    QString nom() { return journal().fieldByName("Nom").asString(); }

private slots:
    // Every case on both engines: the search and the register read the order the engine keeps.
    void init() {
        QFETCH(QString, engine);
        f = std::make_unique<JournalFixture>(false, engine);
        if (!f->ready) QSKIP(NO_PG_SERVER);
        for (const auto& [nom, noma] : decrees)
            JournalFixture::add(journal(), {{"Nom", nom}, {"Nom_a", noma}});
        journals::attachQuickSearches(*f->decree, *f->letters, *f->dm);
        QVERIFY(f->show());
        journal().last();
    }
    void cleanup() { f.reset(); }

    // Each keystroke narrows the search; keys are compared as text, and a text past every key lands on
    // the last record.
    void typingMovesToNearestKey_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after"); // the journal number after each keystroke
        engines::each([](auto row) {
            row("1 then 2") << "12" << QStringList{"101", "12"};
            row("between keys") << "13" << QStringList{"101", "2"};
            row("2 then 5") << "25" << QStringList{"2", "30"};
            row("past every key") << "9" << QStringList{"30"};
            row("letters past every key") << "zz" << QStringList{"30", "30"};
        });
    }
    void typingMovesToNearestKey() {
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        QTest::mouseClick(f->decree->Edit6, Qt::LeftButton);
        QCOMPARE(journal().indexName(), QString());
        for (int i = 0; i < typed.size(); ++i) {
            QTest::keyClick(f->decree->Edit6, typed[i].toLatin1());
            QCOMPARE(nom(), after[i]);
            QCOMPARE(f->decree->DBEdit1->text(), after[i]);
        }
    }

    // The letters page's applicant search: three letters я are past every name.
    void lettersNamePastEveryKey_data() { engines::only(); }
    void lettersNamePastEveryKey() {
        Table& letters = f->dm->Table2;
        for (QString name : {"Алексеев", "Борисова", "Яковлев"})
            JournalFixture::add(letters, {{"Nom", name.left(1)}, {"Zaiav", name}});
        letters.first();
        f->TabSheet2->showPage();
        QTest::mouseClick(f->letters->Edit7, Qt::LeftButton);
        QCOMPARE(letters.indexName(), QStringLiteral("Fam"));
        testkeys::typeText(f->letters->Edit7, QStringLiteral("Бор"));
        QCOMPARE(letters.fieldByName("Zaiav").asString(), QStringLiteral("Борисова"));
        f->letters->Edit7->clear();
        testkeys::typeText(f->letters->Edit7, QStringLiteral("яяя"));
        QCOMPARE(letters.fieldByName("Zaiav").asString(), QStringLiteral("Яковлев"));
    }

    // Leaving the search empties it and leaves the record found current: the control or button clicked
    // acts on that record, and on no other.
    void leavingKeepsTheRecordFound_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("then"); // what the clerk does after the search
        engines::each([](auto row) {
            row("clicks a data control") << "click";
            row("types into Пункт, presses Отменить") << "cancel";
            row("presses Удалить, answers Yes") << "delete";
        });
    }
    void leavingKeepsTheRecordFound() {
        QFETCH(QString, then);
        QTest::mouseClick(f->decree->Edit6, Qt::LeftButton);
        QTest::keyClicks(f->decree->Edit6, "12");
        QCOMPARE(nom(), QStringLiteral("12"));
        if (then == "click") {
            QTest::mouseClick(f->decree->DBEdit3, Qt::LeftButton);
            QCOMPARE(f->decree->Edit6->text(), QString());
            QCOMPARE(nom(), QStringLiteral("12"));
            QCOMPARE(f->decree->DBEdit1->text(), QStringLiteral("12"));
            QCOMPARE(journal().state(), Dataset::State::Browse);
        } else if (then == "cancel") {
            QTest::mouseClick(f->decree->DBEdit23, Qt::LeftButton);
            QCOMPARE(f->decree->Edit6->text(), QString());
            QTest::keyClicks(f->decree->DBEdit23, "4a");
            QTest::mouseClick(f->decree->BitBtn40, Qt::LeftButton); // saves a changed record
            QCOMPARE(f->storedField(journal(), "12", "Punkt"), QStringLiteral("4a"));
            QCOMPARE(f->storedField(journal(), "101", "Punkt"), QString());
        } else {
            ModalWatch watch(QMessageBox::Yes);
            QTest::mouseClick(f->decree->BitBtn41, Qt::LeftButton);
            QCOMPARE(watch.boxes.size(), 1);
            QCOMPARE(f->stored(journal()), qint64(decrees.size() - 1));
            QVERIFY(f->storedField(journal(), "12", "Nom").isNull());
            QCOMPARE(f->storedField(journal(), "101", "Nom"), QStringLiteral("101"));
        }
    }

    // After a click into "№ администрации" the arrows, the table window and the register follow the
    // administration numbers, until "№ в журнале" is clicked.
    void administrationIndexGovernsUntilNextClick_data() { engines::only(); }
    void administrationIndexGovernsUntilNextClick() {
        QTest::mouseClick(f->decree->Edit5, Qt::LeftButton);
        QCOMPARE(journal().indexName(), QStringLiteral("na"));
        QTest::keyClicks(f->decree->Edit5, "1");
        QCOMPARE(f->decree->DBEdit3->text(), QStringLiteral("1"));
        QTest::mouseClick(f->decree->DBEdit3, Qt::LeftButton); // leaves the search on the record found
        QCOMPARE(f->decree->DBEdit3->text(), QStringLiteral("1"));
        QStringList arrows{f->decree->DBEdit3->text()};
        for (int i = 1; i < decrees.size(); ++i) {
            QTest::mouseClick(f->decree->BitBtn4, Qt::LeftButton);
            arrows << f->decree->DBEdit3->text();
        }
        const QStringList byAdministration{"1", "22", "300", "50", "7", "8"};
        QCOMPARE(arrows, byAdministration);

        TForm27 table(*f->dm);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        journal().first();
        QStringList rows;
        for (int r = 0; r < table.DBGrid1->rowCount(); ++r)
            rows << table.DBGrid1->cellText(r, 2);
        QCOMPARE(rows, byAdministration);

        // The register: the journal numbers of the records in the order of their administration numbers;
        // it leaves the last row selected.
        QCOMPARE(registerNumbers(*f->dm), (QStringList{"125", "30", "12", "101", "115", "2"}));
        QCOMPARE(table.DBGrid1->currentRow(), table.DBGrid1->rowCount() - 1);
        QCOMPARE(table.DBGrid1->cellText(table.DBGrid1->currentRow(), 0), QStringLiteral("2"));
        table.hide();

        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        QTest::mouseClick(f->decree->Edit6, Qt::LeftButton);
        QCOMPARE(journal().indexName(), QString());
        QCOMPARE(registerNumbers(*f->dm), (QStringList{"101", "115", "12", "125", "2", "30"}));
    }

    // Reaching a search edit by Tab is no click: the text searches on the index the journal has.
    void tabIntoSearchKeepsIndex_data() { engines::only(); }
    void tabIntoSearchKeepsIndex() {
        QTest::mouseClick(f->decree->Edit5, Qt::LeftButton);
        QCOMPARE(journal().indexName(), QStringLiteral("na"));
        QTest::keyClick(f->decree->Edit5, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f->decree->Edit6);
        QTest::keyClicks(f->decree->Edit6, "3");
        QCOMPARE(journal().indexName(), QStringLiteral("na"));
        // On administration numbers the nearest key to "3" is 300 (journal number 12); on journal
        // numbers it would have been 30.
        QCOMPARE(nom(), QStringLiteral("12"));
    }

    // A click settles the pending edit: a changed record is saved, an untouched new one dropped, also
    // when the index does not change.
    void clickSettlesPendingEdit_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("newRecord");
        QTest::addColumn<bool>("type");
        QTest::addColumn<qint64>("stored");
        engines::each([](auto row) {
            row("changed record saved") << false << true << qint64(decrees.size());
            row("new record typed into saved") << true << true << qint64(decrees.size() + 1);
            row("untouched new record dropped") << true << false << qint64(decrees.size());
        });
    }
    void clickSettlesPendingEdit() {
        QFETCH(bool, newRecord);
        QFETCH(bool, type);
        QFETCH(qint64, stored);
        if (newRecord) QTest::mouseClick(f->decree->BitBtn37, Qt::LeftButton);
        if (type) {
            QTest::mouseClick(f->decree->DBEdit23, Qt::LeftButton);
            QTest::keyClicks(f->decree->DBEdit23, "4a");
            if (newRecord) {
                QTest::mouseClick(f->decree->DBEdit1, Qt::LeftButton);
                QTest::keyClicks(f->decree->DBEdit1, "777");
            }
        }
        QVERIFY(journal().editing());
        QTest::mouseClick(f->decree->Edit6, Qt::LeftButton);
        QCOMPARE(journal().state(), Dataset::State::Browse);
        QCOMPARE(f->stored(journal()), stored);
        if (type) {
            QCOMPARE(f->decree->DBEdit23->text(), QStringLiteral("4a"));
            Table check(QStringLiteral("Check"), f->dm->database, journal().definition());
            check.open();
            QVERIFY(check.locate(QStringLiteral("Punkt"), QStringLiteral("4a")));
        }
    }
};

QTEST_MAIN(tst_QuickSearch)
#include "tst_quicksearch.moc"
