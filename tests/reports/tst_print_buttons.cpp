// The print buttons of the journal pages inside the whole program: "Карточка" previews the card of the
// record on the page without saving or moving it; "Реестр" saves the pending record, previews the whole
// journal and leaves the page on its last record. Print in the preview prints the pages shown, leaving
// a pending edit alone, and the preview stays.

#include "DemoData.h"
#include "PreviewDriver.h"
#include "Program.h"
#include "TDecreePage.h"
#include "TLettersPage.h"

#include <QTemporaryDir>
#include <QtTest>

class TestPrintButtons : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;

    // Presses a button and returns the name of the template whose preview came up, once its run ended.
    QString previewOf(QAbstractButton* button) {
        QString shown;
        whilePreviewing([&](report::PreviewWindow* w) {
            if (!runEnded(w)) return false;
            shown = w->reportTemplate().objectName();
            w->close();
            return true;
        });
        QTest::mouseClick(button, Qt::LeftButton);
        return shown;
    }

private slots:
    void initTestCase() {
        demodata::fill(dir_.path(), QDate(2026, 12, 22));
        program_ = program::create(dir_.path());
        program_->Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(program_->Form1.get()));
    }
    void cleanupTestCase() { program_.reset(); }

    void cardPrintsThePendingRecordWhereItIs() {
        Table& t = program_->DM->Table3;
        TDecreePage& page = *program_->Form1->DecreePage;
        program_->Form1->TabSheet3->showPage();
        t.first();
        t.next();
        t.edit();
        t.fieldByName("Isp").setValue(QStringLiteral("Новиков"));
        QCOMPARE(previewOf(page.BitBtn42), QStringLiteral("QR5"));
        QCOMPARE(t.state(), Dataset::State::Edit);
        QCOMPARE(t.fieldByName("Isp").asString(), QStringLiteral("Новиков"));
        t.cancel();
    }

    // Print prints the pages the preview shows and runs nothing again: a pending edit made meanwhile (one
    // whose key is another record's, which could not be stored) is neither stored nor refused, and stays
    // the clerk's to settle; the preview stays open.
    void printFromThePreviewLeavesThePendingEdit() {
        Table& t = program_->DM->Table3;
        TDecreePage& page = *program_->Form1->DecreePage;
        program_->Form1->TabSheet3->showPage();
        program_->QR7->printChoices.outputFile = dir_.filePath(QStringLiteral("printed.pdf"));
        QStringList errors;
        answerErrorBoxes(errors);
        bool stayed = false;
        QString nom;
        whilePreviewing([&](report::PreviewWindow* w) {
            if (!runEnded(w)) return false;
            t.first();
            nom = t.fieldByName("Nom").asString();
            const QDate date = t.fieldByName("Date").asDate();
            t.next();
            t.edit();
            t.fieldByName("Nom").setValue(nom);
            t.fieldByName("Date").setValue(date);
            clickCommand(w, "Print");
            stayed = openPreview() == w && w->isVisible() && runEnded(w);
            w->close();
            return true;
        });
        QTest::mouseClick(page.BitBtn2, Qt::LeftButton);
        stopWatching();
        QVERIFY(stayed);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'|')));
        QCOMPARE(t.state(), Dataset::State::Edit);
        QCOMPARE(t.fieldByName("Nom").asString(), nom);
        t.cancel();
        QVERIFY(QFile::exists(program_->QR7->printChoices.outputFile));
        program_->QR7->printChoices = {};
    }

    void registerSavesAndEndsOnTheLastRecord() {
        Table& t = program_->DM->Table2;
        TLettersPage& page = *program_->Form1->LettersPage;
        program_->Form1->TabSheet2->showPage();
        t.first();
        t.edit();
        t.fieldByName("Zaiav").setValue(QStringLiteral("Тихонова Вера"));
        QCOMPARE(previewOf(page.BitBtn5), QStringLiteral("QR6"));
        QCOMPARE(t.state(), Dataset::State::Browse);
        QVERIFY(t.eof());
        t.first();
        QCOMPARE(t.fieldByName("Zaiav").asString(), QStringLiteral("Тихонова Вера"));
        QCOMPARE(previewOf(page.BitBtn30), QStringLiteral("QR4"));
        QCOMPARE(previewOf(program_->Form1->DecreePage->BitBtn2), QStringLiteral("QR7"));
        QVERIFY(program_->DM->Table3.eof());
    }
};

QTEST_MAIN(TestPrintButtons)
#include "tst_print_buttons.moc"
