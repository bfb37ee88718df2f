// The decree register run inside the whole program, with the decree page and the table window bound to
// the journal it walks: those windows do not follow the run record by record, show the last record once
// the run has ended, and what the clerk does on the page while the run goes on changes no line of it.

#include "BaseFolder.h"
#include "BulkLoad.h"
#include "DBEdit.h"
#include "DBRichEdit.h"
#include "Edit.h"
#include "PreviewDriver.h"
#include "Program.h"
#include "RecordGrid.h"
#include "TDecreePage.h"
#include "Tables.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int journalSize = 400;

// The journal numbers 1..400 with administration numbers in the reverse order, so that the other index
// gives another order.
void fill(const QString& folder) {
    basefolder::create(folder);
    Database db(folder);
    BulkLoad load(db, tables::decrees());
    const int fields = int(tables::decrees().storedFields().size());
    for (int i = 1; i <= journalSize; ++i) {
        QVariantList values(fields);
        values[0] = QString::number(i);
        values[1] = QDate(2026, 1, 1).addDays(i % 300);
        values[2] = QStringLiteral("%1-р").arg(journalSize - i, 4, 10, QChar(u'0'));
        values[5] = QStringLiteral("О ремонте дороги %1").arg(i);
        values[6] = QStringLiteral("Исполнитель %1").arg(i);
        load.add(values);
    }
    load.commit();
}

// Where the journal number column of the register stands, in units from the sheet's left edge.
constexpr report::Units nomLeft = 1000 + 210;

QStringList registerNumbers(const report::PageList& pages) {
    QStringList numbers;
    for (int i = 0; i < pages.pageCount(); ++i) {
        const auto page = pages.page(i);
        for (const report::PageOp& op : page->ops)
            if (op.kind == report::OpKind::Text && op.box.x() == nomLeft) numbers << op.text;
    }
    return numbers;
}

} // namespace

class TestRegisterRun : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;

    TDecreePage& page() { return *program_->Form1->DecreePage; }
    Table& journal() { return program_->DM->Table3; }

    QStringList journalOrder() {
        QStringList numbers;
        Table copy(QStringLiteral("copy"), program_->DM->database, tables::decrees());
        copy.open();
        copy.setIndexName(journal().indexName());
        for (copy.first(); !copy.eof(); copy.next())
            numbers << copy.fieldByName(QStringLiteral("Nom")).asString();
        return numbers;
    }

    // Presses "Реестр"; `during` is called once from inside the run, after its first page is out.
    // Returns the journal numbers the register lists.
    QStringList runRegister(const std::function<void()>& during = {}) {
        QStringList listed;
        bool acted = !during;
        QTimer tick;
        tick.setInterval(0);
        connect(&tick, &QTimer::timeout, &tick, [&] {
            report::PreviewWindow* w = openPreview();
            if (!w) return;
            if (!acted && !runEnded(w) && w->pages().pageCount() > 0) {
                acted = true;
                during();
            }
            if (runEnded(w)) {
                listed = registerNumbers(w->pages());
                tick.stop();
                w->close();
            }
        });
        tick.start();
        QTimer::singleShot(30000, &tick, [] {
            if (report::PreviewWindow* w = openPreview()) w->close();
        });
        QTest::mouseClick(page().BitBtn2, Qt::LeftButton);
        [&] { QVERIFY2(acted, "the run ended before the action"); }();
        return listed;
    }

private slots:
    void initTestCase() {
        fill(dir_.path());
        program_ = program::create(dir_.path());
        program_->Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(program_->Form1.get()));
        program_->Form1->TabSheet3->showPage();
    }
    void cleanupTestCase() { program_.reset(); }
    void cleanup() {
        stopWatching();
        journal().cancel();
        journal().setIndexName(QString());
    }

    void pageAndTableWindowShowTheLastRecordOnce() {
        QTest::mouseClick(page().BitBtn9, Qt::LeftButton); // "Таблица"
        TForm27& table = *program_->Form27;
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        journal().first();
        QSignalSpy followed(&program_->DM->DataSource3, &DataSource::recordChanged);

        const QStringList listed = runRegister();

        QCOMPARE(listed, journalOrder());
        // The windows followed once, when the run left the journal on its last record.
        QCOMPARE(followed.count(), 1);
        QVERIFY(journal().eof());
        const QString last = listed.last();
        QCOMPARE(journal().fieldByName(QStringLiteral("Nom")).asString(), last);
        // Both show the last record's values: its number, administration number and summary.
        const QString summary = QStringLiteral("О ремонте дороги %1").arg(last);
        const QString administration =
            QStringLiteral("%1-р").arg(journalSize - last.toInt(), 4, 10, QChar(u'0'));
        QCOMPARE(page().DBEdit1->text(), last);
        QCOMPARE(page().DBEdit3->text(), administration);
        QCOMPARE(page().DBRichEdit1->toPlainText(), summary);
        RecordGrid& grid = *table.DBGrid1;
        QCOMPARE(grid.rowId(grid.currentRow()), journal().currentRecord().rowid);
        QCOMPARE(grid.cellText(grid.currentRow(), 0), last);
        QCOMPARE(grid.cellText(grid.currentRow(), 2), administration);
        QCOMPARE(table.DBRichEdit1->toPlainText(), summary);
        table.hide();
    }

    // Each action is what a clerk may do on the page while the register is being made.
    void pageActionsChangeNoLine_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("pageShows"); // the journal number the page shows right after it
        QTest::newRow("arrows") << "arrows"
                                << "102";
        QTest::newRow("Новый") << "new"
                               << "";
        QTest::newRow("search by journal number") << "journal number"
                                                  << "250";
        QTest::newRow("search by administration number") << "administration number"
                                                         << "370";
    }
    void pageActionsChangeNoLine() {
        QFETCH(QString, action);
        QFETCH(QString, pageShows);
        journal().first();
        const QStringList expected = journalOrder();
        QString shown, shownLater;
        bool afterAction = false;
        QTimer later;
        later.setInterval(0);
        connect(&later, &QTimer::timeout, &later, [&] {
            // A later moment of the same run: the run has not moved the page meanwhile.
            if (!afterAction || !openPreview() || runEnded(openPreview())) return;
            shownLater = page().DBEdit1->text();
            later.stop();
        });
        const QStringList listed = runRegister([&] {
            if (action == "arrows") {
                journal().findNearest(QStringLiteral("100"));
                for (QAbstractButton* b : {page().BitBtn4, page().BitBtn4, page().BitBtn3, page().BitBtn4})
                    QTest::mouseClick(b, Qt::LeftButton);
            } else if (action == "new") {
                QTest::mouseClick(page().BitBtn37, Qt::LeftButton);
            } else if (action == "journal number") {
                QTest::mouseClick(page().Edit6, Qt::LeftButton);
                QTest::keyClicks(page().Edit6, QStringLiteral("250"));
            } else {
                QTest::mouseClick(page().Edit5, Qt::LeftButton);
                QTest::keyClicks(page().Edit5, QStringLiteral("0030"));
            }
            shown = page().DBEdit1->text();
            afterAction = true;
            later.start();
        });
        QCOMPARE(listed, expected);
        QCOMPARE(shown, pageShows);
        if (!shownLater.isNull()) QCOMPARE(shownLater, pageShows);
        if (action == "new") {
            // The record the clerk began stays as it is; nothing is stored behind the clerk's back.
            QCOMPARE(journal().state(), Dataset::State::Insert);
        } else {
            QCOMPARE(journal().state(), Dataset::State::Browse);
            QCOMPARE(page().DBEdit1->text(), journal().fieldByName(QStringLiteral("Nom")).asString());
            QVERIFY(journal().eof());
        }
    }
};

QTEST_MAIN(TestRegisterRun)
#include "tst_register_run.moc"
