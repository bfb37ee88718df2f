// A date stored outside the years the date mask holds (an archive record of 1999, the old tables' zero
// date of 1899, 2100), brought over from the old tables: every date edit of the three pages shows it as
// stored, and saving or leaving a change of another field of the record keeps it as stored.

#include "OldTables.h"
#include "Program.h"

#include <QAbstractButton>
#include <QDate>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Page {
    const char* sheet;
    QStringList dates; // the date edits, bound to Date, Date_a and Control in that order
    const char* other; // an edit of another field of the record
    const char* save;  // "Записать", or the navigator's post
    const char* next;  // the button that moves to the next record
};

const Page pages[] = {
    {"TabSheet3", {"DBEdit2", "DBEdit4", "DBEdit20"}, "DBEdit3", "BitBtn39", "BitBtn4"},
    {"TabSheet2", {"DBEdit8", "DBEdit10", "DBEdit13"}, "DBEdit9", "BitBtn27", "BitBtn7"},
    {"TabSheet1", {"DBEdit6"}, "DBEdit17", "Post", "Next"},
};

const QStringList dateFields = {QStringLiteral("Date"), QStringLiteral("Date_a"), QStringLiteral("Control")};

// The records by their number; the last holds dates the mask holds, so that every other has a next.
const QList<QPair<QString, QDate>> stored = {{QStringLiteral("1"), QDate(1999, 5, 3)},
                                             {QStringLiteral("2"), QDate(1899, 12, 30)},
                                             {QStringLiteral("3"), QDate(2100, 1, 2)},
                                             {QStringLiteral("4"), QDate(2005, 3, 4)}};

} // namespace

class TestDatesBeyondMask : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void shownAsStored_data();
    void shownAsStored();
    void savingAnotherFieldKeepsTheDates_data();
    void savingAnotherFieldKeepsTheDates();

private:
    Table& table(const Page& page);
    QWidget* sheet(const Page& page);
    void goTo(const Page& page, const QString& nom);
    // Every date edit of the page shows `date`, and every date field of the current record holds it.
    void checkDates(const Page& page, const QDate& date);

    QTemporaryDir work_;
    std::unique_ptr<Program> p_;
};

void TestDatesBeyondMask::initTestCase() {
    QList<QVariantList> journal, outgoing;
    for (const auto& [nom, date] : stored) {
        journal.append({nom, date, date, date});
        outgoing.append({nom, date});
    }
    QString said;
    const QString base = importOldTables(work_.path(), journal, outgoing, said);
    QVERIFY2(!base.isEmpty(), qPrintable(said));
    p_ = program::create(base);
    p_->Form1->show();
    p_->Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p_->Form1.get()));
}

void TestDatesBeyondMask::cleanupTestCase() {
    p_.reset();
}

void TestDatesBeyondMask::cleanup() {
    for (const Page& page : pages)
        if (table(page).editing()) table(page).cancel();
}

Table& TestDatesBeyondMask::table(const Page& page) {
    const QLatin1String name(page.sheet);
    return name == QLatin1String("TabSheet3")   ? p_->DM->Table3
           : name == QLatin1String("TabSheet2") ? p_->DM->Table2
                                                : p_->DM->Table6;
}

QWidget* TestDatesBeyondMask::sheet(const Page& page) {
    return p_->Form1->findChild<TabSheet*>(QLatin1String(page.sheet));
}

void TestDatesBeyondMask::goTo(const Page& page, const QString& nom) {
    p_->Form1->findChild<TabSheet*>(QLatin1String(page.sheet))->showPage();
    Table& t = table(page);
    QVERIFY(t.locate(t.fields().front()->name(), nom));
}

void TestDatesBeyondMask::checkDates(const Page& page, const QDate& date) {
    for (int i = 0; i < page.dates.size(); ++i)
        QCOMPARE(table(page).fieldByName(dateFields[i]).asDate(), date);
    for (const QString& name : page.dates) {
        auto* edit = sheet(page)->findChild<QLineEdit*>(name);
        QVERIFY(edit && edit->isVisible());
        QCOMPARE(edit->displayText(), date.toString(QStringLiteral("dd.MM.yyyy")));
    }
}

void TestDatesBeyondMask::shownAsStored_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QDate>("date");
    for (int p = 0; p < 3; ++p)
        for (const auto& [nom, date] : stored)
            QTest::addRow("%s %s", pages[p].sheet, qPrintable(date.toString(Qt::ISODate)))
                << p << nom << date;
}

void TestDatesBeyondMask::shownAsStored() {
    QFETCH(int, page);
    QFETCH(QString, nom);
    QFETCH(QDate, date);
    goTo(pages[page], nom);
    checkDates(pages[page], date);
}

void TestDatesBeyondMask::savingAnotherFieldKeepsTheDates_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("save"); // "Записать" (or post); otherwise moving to the next record
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QDate>("date");
    for (int p = 0; p < 3; ++p)
        for (bool save : {true, false})
            for (const auto& [nom, date] : stored.mid(0, 3))
                QTest::addRow("%s %s, %s", pages[p].sheet, save ? "saved" : "moved away",
                              qPrintable(date.toString(Qt::ISODate)))
                    << p << save << nom << date;
}

// The clerk types into another field of the record and saves it or moves on; the record's dates are
// written as they were read, and shown so when the record is brought back.
void TestDatesBeyondMask::savingAnotherFieldKeepsTheDates() {
    QFETCH(int, page);
    QFETCH(bool, save);
    QFETCH(QString, nom);
    QFETCH(QDate, date);
    const Page& pg = pages[page];
    Table& t = table(pg);
    goTo(pg, nom);
    auto* other = sheet(pg)->findChild<QLineEdit*>(QLatin1String(pg.other));
    QVERIFY(other);
    const QString otherField = t.fields().front()->name() == QLatin1String("Nom") ? "Nom_a" : "Fam";
    const QString before = t.fieldByName(otherField).asString();
    QTest::mouseClick(other, Qt::LeftButton);
    QTest::keyClick(other, Qt::Key_End);
    QTest::keyClicks(other, "7");
    QCOMPARE(t.state(), Dataset::State::Edit);
    auto* press = sheet(pg)->findChild<QAbstractButton*>(QLatin1String(save ? pg.save : pg.next));
    QVERIFY(press);
    QTest::mouseClick(press, Qt::LeftButton);
    QVERIFY2(!t.editing() || t.state() == Dataset::State::Insert, "the record was not saved");
    if (t.editing()) t.cancel(); // "Записать" begins a new record
    t.refresh();
    goTo(pg, nom);
    QCOMPARE(t.fieldByName(otherField).asString(), before + "7");
    checkDates(pg, date);
}

QTEST_MAIN(TestDatesBeyondMask)
#include "tst_dates_beyond_mask.moc"
