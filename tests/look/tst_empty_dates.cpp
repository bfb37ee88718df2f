// A blank date shows as the empty mask on every page: in a record brought over from the old tables, in a
// record begun on the page, and after the page has shown a full date in the same edit.

#include "OldTables.h"
#include "Program.h"

#include <QAbstractButton>
#include <QDate>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString emptyMask = QStringLiteral("__.__.20__");

} // namespace

class TestEmptyDates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void blankDateShowsTheMask_data();
    void blankDateShowsTheMask();

private:
    QTemporaryDir work_;
    std::unique_ptr<Program> p_;
};

// Old tables of the three registers, each with a record of full dates ("1") and one of blank dates
// ("2"), imported as the office brings its old folder over.
void TestEmptyDates::initTestCase() {
    const QDate day(2005, 3, 4);
    QString said;
    const QString base =
        importOldTables(work_.path(),
                        {{QStringLiteral("1"), day, day, day.addDays(30)},
                         {QStringLiteral("2"), QVariant(), QVariant(), QVariant()}},
                        {{QStringLiteral("1"), day}, {QStringLiteral("2"), QVariant()}}, said);
    QVERIFY2(!base.isEmpty(), qPrintable(said));
    p_ = program::create(base);
    p_->Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(p_->Form1.get()));
}

void TestEmptyDates::cleanupTestCase() {
    p_.reset();
}

void TestEmptyDates::blankDateShowsTheMask_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("press"); // the button that brings the blank record from the full one
    struct Row {
        const char *name, *sheet, *edit, *press;
    };
    for (Row r : {Row{"decree Дата в журнале, imported", "TabSheet3", "DBEdit2", "BitBtn4"},
                  Row{"decree Дата регистрации, imported", "TabSheet3", "DBEdit4", "BitBtn4"},
                  Row{"decree Исполнить до, imported", "TabSheet3", "DBEdit20", "BitBtn4"},
                  Row{"decree Исполнить до, Новый", "TabSheet3", "DBEdit20", "BitBtn37"},
                  Row{"letters Дата администрации, imported", "TabSheet2", "DBEdit10", "BitBtn7"},
                  Row{"letters Исполнить до, imported", "TabSheet2", "DBEdit13", "BitBtn7"},
                  Row{"letters Исполнить до, Новый", "TabSheet2", "DBEdit13", "BitBtn25"},
                  Row{"outgoing Дата, imported", "TabSheet1", "DBEdit6", "Next"},
                  Row{"outgoing Дата, navigator +", "TabSheet1", "DBEdit6", "Insert"}})
        QTest::newRow(r.name) << r.sheet << r.edit << r.press;
}

void TestEmptyDates::blankDateShowsTheMask() {
    QFETCH(QString, sheet);
    QFETCH(QString, edit);
    QFETCH(QString, press);
    TForm1& form = *p_->Form1;
    Table& table = sheet == QLatin1String("TabSheet3")   ? p_->DM->Table3
                   : sheet == QLatin1String("TabSheet2") ? p_->DM->Table2
                                                         : p_->DM->Table6;
    form.findChild<TabSheet*>(sheet)->showPage();
    table.first();
    auto* date = form.findChild<QLineEdit*>(edit);
    QVERIFY(date && date->isVisible());
    QVERIFY2(date->displayText().endsWith(QLatin1String("2005")), qPrintable(date->displayText()));

    // The navigator's buttons are named by what they do.
    auto* button = form.findChild<QAbstractButton*>(press);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    const QString shown = date->displayText();
    if (table.state() == Dataset::State::Insert) table.cancel();
    QCOMPARE(shown, emptyMask);
}

QTEST_MAIN(TestEmptyDates)
#include "tst_empty_dates.moc"
