// The journal pages' operations beyond the state table, on both pages: the save in browse and the save
// twice, "Отменить" after "Новый", the delete question and its answers, the date clicks from the decree
// page's date picker, a pending record of one journal while the other page is used, and the buttons
// whose windows and reports come with other parts of the program.

#include "DbError.h"
#include "DbFixture.h"
#include "JournalFixture.h"

#include <QTabBar>
#include <QTest>

Q_DECLARE_METATYPE(PageDrive)

namespace {

void addPages() {
    QTest::addColumn<PageDrive>("page");
}

QString shownText(const JournalFixture& fx, const PageDrive& page, const QString& name) {
    return qobject_cast<QLineEdit*>(fx.control(page, name))->text();
}

// A click on the tab of a page, as the clerk switches pages.
void clickTab(JournalFixture& fx, TabSheet* sheet) {
    QTabBar* bar = fx.PageControl1->tabBar();
    const int index = fx.PageControl1->indexOf(sheet);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QTRY_COMPARE(fx.PageControl1->currentWidget(), sheet);
}

} // namespace

class TestJournalOperations : public QObject {
    Q_OBJECT
private slots:
    void saveInBrowse_data();
    void saveInBrowse();
    void saveTwice_data() { bothPagesOnBothEngines(); }
    void saveTwice();
    void refreshAfterNew_data() { bothPagesOnBothEngines(); }
    void refreshAfterNew();
    void deleteAnswers_data();
    void deleteAnswers();
    void dateClicks_data();
    void dateClicks();
    void tabDoesNotFillDates_data() { bothPagesOnBothEngines(); }
    void tabDoesNotFillDates();
    void pendingRecordSurvivesOtherPage_data() { bothPagesOnBothEngines(); }
    void pendingRecordSurvivesOtherPage();
    void laterWindows_data();
    void laterWindows();
    void hookErrorReachesErrorBox();

private:
    static void bothPagesOnBothEngines() {
        QTest::addColumn<QString>("engine");
        addPages();
        engines::each([](auto row) {
            row("decree") << PageDrive::decree();
            row("letters") << PageDrive::letters();
        });
    }
};

void TestJournalOperations::saveInBrowse_data() {
    QTest::addColumn<QString>("engine");
    addPages();
    QTest::addColumn<bool>("empty");
    engines::each([&](auto row) {
        row("decree") << PageDrive::decree() << false;
        row("letters") << PageDrive::letters() << false;
        row("decree, empty journal") << PageDrive::decree() << true;
        row("letters, empty journal") << PageDrive::letters() << true;
    });
}

// "Записать" on a record only looked at: the error box, and no new record begun.
void TestJournalOperations::saveInBrowse() {
    QFETCH(PageDrive, page);
    QFETCH(bool, empty);
    ENGINE_JOURNAL_FIXTURE(fx);
    if (!empty) fx.addThreeEach();
    QVERIFY(fx.show());
    fx.sheet(page)->showPage();
    ModalWatch watch(QMessageBox::Ok);
    fx.click(page, page.saveButton);
    QCOMPARE(watch.boxes.size(), 1);
    QCOMPARE(watch.boxes[0].text, page.table + QStringLiteral(": Dataset not in edit or insert mode."));
    QCOMPARE(watch.boxes[0].caption, QStringLiteral("Делопроизводство Ворнеталь"));
    QCOMPARE(watch.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(fx.journal(page).state(), Dataset::State::Browse);
    QCOMPARE(fx.stored(fx.journal(page)), empty ? 0 : 3);
    QCOMPARE(shownText(fx, page, page.numberEdit), empty ? QString() : QStringLiteral("2"));
}

// The first press saves the empty new record and begins another; the table refuses a second empty
// record under its key, and the page stays on the unsaved one.
void TestJournalOperations::saveTwice() {
    QFETCH(PageDrive, page);
    ENGINE_JOURNAL_FIXTURE(fx);
    fx.addThreeEach();
    QVERIFY(fx.show());
    fx.sheet(page)->showPage();
    Table& journal = fx.journal(page);
    fx.click(page, page.newButton);
    {
        ModalWatch none(QMessageBox::Ok);
        fx.click(page, page.saveButton);
        QCOMPARE(none.boxes.size(), 0);
    }
    QCOMPARE(fx.stored(journal), 4);
    QCOMPARE(journal.state(), Dataset::State::Insert);

    ModalWatch watch(QMessageBox::Ok);
    fx.click(page, page.saveButton);
    QCOMPARE(watch.boxes.size(), 1);
    // The blank key is named as blank, not by a number no record has.
    QCOMPARE(watch.boxes[0].text,
             QStringLiteral("Нарушение ключа: запись с пустым ключом уже есть в таблице «%1».")
                 .arg(journal.definition().fileName));
    QCOMPARE(fx.stored(journal), 4);
    QCOMPARE(journal.state(), Dataset::State::Insert);
    QCOMPARE(shownText(fx, page, page.numberEdit), QString());
    QCOMPARE(shownText(fx, page, page.adminNumberEdit), QString());
}

// The untouched new record is dropped and the record current before it is shown again: here the first
// one, which is neither the record the journal would open on nor its last.
void TestJournalOperations::refreshAfterNew() {
    QFETCH(PageDrive, page);
    ENGINE_JOURNAL_FIXTURE(fx);
    fx.addThreeEach();
    fx.journal(page).first();
    QVERIFY(fx.show());
    fx.sheet(page)->showPage();
    fx.click(page, page.newButton);
    QCOMPARE(shownText(fx, page, page.numberEdit), QString());
    fx.click(page, page.refreshButton);
    QCOMPARE(fx.journal(page).state(), Dataset::State::Browse);
    QCOMPARE(shownText(fx, page, page.numberEdit), QStringLiteral("1"));
    QCOMPARE(shownText(fx, page, page.adminNumberEdit), QStringLiteral("a1"));
    QCOMPARE(shownText(fx, page, page.dateEdit), QStringLiteral("01.02.2026"));
    QCOMPARE(fx.stored(fx.journal(page)), 3);
}

void TestJournalOperations::deleteAnswers_data() {
    QTest::addColumn<QString>("engine");
    addPages();
    QTest::addColumn<QString>("before");     // "", or "save": a number typed and saved first
    QTest::addColumn<int>("answer");         // the button clicked; NoButton: Escape
    QTest::addColumn<QStringList>("stored"); // the numbers stored afterwards
    QTest::addColumn<QString>("shown");      // the number the page shows
    engines::each([&](auto row) {
        const QStringList all{"1", "2", "3"};
        for (const PageDrive& p : {PageDrive::decree(), PageDrive::letters()}) {
            const QString n = p.sheet == "TabSheet3" ? "decree" : "letters";
            row(qPrintable(n + ", No")) << p << "" << int(QMessageBox::No) << all << "2";
            row(qPrintable(n + ", Escape")) << p << "" << int(QMessageBox::NoButton) << all << "2";
            row(qPrintable(n + ", Yes")) << p << "" << int(QMessageBox::Yes) << QStringList{"1", "3"} << "3";
            row(qPrintable(n + ", Yes after Записать"))
                << p << "save" << int(QMessageBox::Yes) << QStringList{"1", "2", "3", "7"} << "7";
        }
    });
}

void TestJournalOperations::deleteAnswers() {
    QFETCH(PageDrive, page);
    QFETCH(QString, before);
    QFETCH(int, answer);
    QFETCH(QStringList, stored);
    QFETCH(QString, shown);
    ENGINE_JOURNAL_FIXTURE(fx);
    fx.addThreeEach();
    QVERIFY(fx.show());
    fx.sheet(page)->showPage();
    Table& journal = fx.journal(page);
    if (before == "save") {
        fx.click(page, page.newButton);
        fx.typeInto(page, page.numberEdit, QStringLiteral("7"));
        fx.click(page, page.saveButton);
        QCOMPARE(journal.state(), Dataset::State::Insert);
    }
    ModalWatch watch{QMessageBox::StandardButton(answer)};
    fx.click(page, page.deleteButton);
    QCOMPARE(watch.boxes.size(), 1);
    const ModalWatch::Box& box = watch.boxes[0];
    QCOMPARE(box.text, QStringLiteral("Подтвердите удаление записи"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.defaultButton, QMessageBox::Yes);
    QCOMPARE(box.escapeButton, QMessageBox::No);

    QCOMPARE(journal.state(), Dataset::State::Browse);
    QStringList numbers;
    Table check(QStringLiteral("Check"), fx.dm->database, journal.definition());
    check.open();
    for (check.first(); !check.eof() && check.hasCurrentRecord(); check.next())
        numbers << check.fieldByName("Nom").asString();
    QCOMPARE(numbers, stored);
    QCOMPARE(shownText(fx, page, page.numberEdit), shown);
}

void TestJournalOperations::dateClicks_data() {
    QTest::addColumn<QString>("engine");
    addPages();
    QTest::addColumn<QDate>("first");  // the picker at the click into the journal date
    QTest::addColumn<QDate>("second"); // the picker at the click into the control date
    QTest::addColumn<QString>("date"); // what the journal date field shows
    QTest::addColumn<QString>("control");
    engines::each([](auto row) {
        for (const PageDrive& p : {PageDrive::decree(), PageDrive::letters()}) {
            const QString n = p.sheet == "TabSheet3" ? "decree" : "letters";
            row(qPrintable(n + ", 31.01.2023"))
                << p << QDate(2023, 1, 10) << QDate(2023, 1, 31) << "10.01.2023"
                << "02.03.2023";
            row(qPrintable(n + ", 04.12.2005"))
                << p << QDate(2005, 11, 30) << QDate(2005, 12, 4) << "30.11.2005"
                << "03.01.2006";
            row(qPrintable(n + ", 31.01.2024"))
                << p << QDate(2024, 2, 29) << QDate(2024, 1, 31) << "29.02.2024"
                << "01.03.2024";
        }
    });
}

// Each click takes the picker's date as it is then: the picker is moved between the two clicks, and a
// second click into a field that already holds a date takes the picker's date again. The letters page
// reads the picker of the decree page, where the clerk sets it.
void TestJournalOperations::dateClicks() {
    QFETCH(PageDrive, page);
    QFETCH(QDate, first);
    QFETCH(QDate, second);
    QFETCH(QString, date);
    QFETCH(QString, control);
    ENGINE_JOURNAL_FIXTURE(fx);
    fx.addThreeEach();
    QVERIFY(fx.show());
    QVERIFY(!fx.TabSheet2->findChild<DateTimePicker*>());
    DateTimePicker* picker = fx.decree->DateTimePicker1;
    auto setPicker = [&](const QDate& d) {
        clickTab(fx, fx.TabSheet3);
        picker->setDate(d);
        clickTab(fx, fx.sheet(page));
    };
    setPicker(second);
    fx.click(page, page.dateEdit);
    setPicker(first);
    fx.click(page, page.dateEdit);
    QCOMPARE(shownText(fx, page, page.dateEdit), date);
    setPicker(second);
    fx.click(page, page.controlEdit);
    QCOMPARE(shownText(fx, page, page.controlEdit), control);
    QCOMPARE(shownText(fx, page, page.dateEdit), date);
    QCOMPARE(fx.journal(page).state(), Dataset::State::Edit);
    // "Отменить" saves the dates the clicks wrote.
    fx.click(page, page.refreshButton);
    QCOMPARE(fx.storedField(fx.journal(page), "2", "Date"), date);
    QCOMPARE(fx.storedField(fx.journal(page), "2", "Control"), control);
}

// Reaching the date fields by Tab fills nothing.
void TestJournalOperations::tabDoesNotFillDates() {
    QFETCH(PageDrive, page);
    ENGINE_JOURNAL_FIXTURE(fx);
    fx.addThreeEach();
    fx.decree->DateTimePicker1->setDate(QDate(2023, 1, 31));
    QVERIFY(fx.show());
    fx.sheet(page)->showPage();
    QWidget* number = fx.control(page, page.numberEdit);
    number->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), number);
    QTest::keyClick(number, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fx.control(page, page.dateEdit));
    QCOMPARE(shownText(fx, page, page.dateEdit), QStringLiteral("02.02.2026"));
    QCOMPARE(fx.journal(page).state(), Dataset::State::Browse);
    // A mouse click into the field it already has fills it.
    fx.click(page, page.dateEdit);
    QCOMPARE(shownText(fx, page, page.dateEdit), QStringLiteral("31.01.2023"));
}

// A record typed into on one page stays pending while the clerk works on the other page, and is saved
// by the next operation of its own page.
void TestJournalOperations::pendingRecordSurvivesOtherPage() {
    QFETCH(PageDrive, page);
    const PageDrive other = page.sheet == "TabSheet3" ? PageDrive::letters() : PageDrive::decree();
    ENGINE_JOURNAL_FIXTURE(fx);
    fx.addThreeEach();
    QVERIFY(fx.show());
    clickTab(fx, fx.sheet(page));
    fx.typeInto(page, page.adminNumberEdit, QStringLiteral("77"));

    clickTab(fx, fx.sheet(other));
    fx.click(other, other.newButton);
    fx.typeInto(other, other.numberEdit, QStringLiteral("8"));
    fx.click(other, other.saveButton);
    fx.click(other, other.refreshButton);
    fx.click(other, other.leftButton);
    fx.click(other, other.dateEdit);
    fx.click(other, other.refreshButton);
    QCOMPARE(fx.stored(fx.journal(other)), 4);

    clickTab(fx, fx.sheet(page));
    QCOMPARE(fx.journal(page).state(), Dataset::State::Edit);
    QCOMPARE(shownText(fx, page, page.adminNumberEdit), QStringLiteral("77"));
    QCOMPARE(fx.storedField(fx.journal(page), "2", "Nom_a"), QStringLiteral("a2"));
    fx.click(page, page.refreshButton);
    QCOMPARE(fx.storedField(fx.journal(page), "2", "Nom_a"), QStringLiteral("77"));
}

void TestJournalOperations::laterWindows_data() {
    QTest::addColumn<QString>("engine");
    addPages();
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hook");
    const PageDrive d = PageDrive::decree(), l = PageDrive::letters();
    engines::each([&](auto row) {
        row("Карточка, decree") << d << "BitBtn42"
                                << "previewCard";
        row("Реестр, decree") << d << "BitBtn2"
                              << "previewRegister";
        row("Таблица") << d << "BitBtn9"
                       << "showTable";
        row("Добавить исполнителя, decree") << d << "BitBtn1"
                                            << "showCoExecutors";
        row("№ исх., decree") << d << "DBEdit21"
                              << "transferOutgoing";
        row("Карточка, letters") << l << "BitBtn30"
                                 << "previewCard";
        row("Реестр, letters") << l << "BitBtn5"
                               << "previewRegister";
        row("Добавить исполнителя, letters") << l << "BitBtn8"
                                             << "showCoExecutors";
        row("№ исх, letters") << l << "DBEdit22"
                              << "transferOutgoing";
    });
}

// Each of these opens its window or report through its page's hook, once, and nothing else; the other
// page's hooks are not touched. With a pending record nothing is saved or dropped.
void TestJournalOperations::laterWindows() {
    QFETCH(PageDrive, page);
    QFETCH(QString, control);
    QFETCH(QString, hook);
    ENGINE_JOURNAL_FIXTURE(fx);
    fx.addThreeEach();
    QVERIFY(fx.show());
    QStringList called;
    for (JournalPage* p : {static_cast<JournalPage*>(fx.decree), static_cast<JournalPage*>(fx.letters)}) {
        const QString who = p == fx.decree ? "TabSheet3" : "TabSheet2";
        p->hooks.previewCard = [&called, who] { called << who + " previewCard"; };
        p->hooks.previewRegister = [&called, who] { called << who + " previewRegister"; };
        p->hooks.showTable = [&called, who] { called << who + " showTable"; };
        p->hooks.showCoExecutors = [&called, who] { called << who + " showCoExecutors"; };
        p->hooks.transferOutgoing = [&called, who] { called << who + " transferOutgoing"; };
    }
    fx.sheet(page)->showPage();
    fx.typeInto(page, page.adminNumberEdit, QStringLiteral("77"));
    fx.click(page, control);
    QCOMPARE(called, QStringList{page.sheet + " " + hook});
    QCOMPARE(fx.journal(page).state(), Dataset::State::Edit);
    QCOMPARE(fx.storedField(fx.journal(page), "2", "Nom_a"), QStringLiteral("a2"));
}

// A window opened from a page that fails shows its error in the error box, like a dataset operation.
void TestJournalOperations::hookErrorReachesErrorBox() {
    JournalFixture fx;
    QVERIFY(fx.show());
    fx.decree->hooks.showTable = [] { throw DbError(QStringLiteral("Окно таблицы не открылось")); };
    ModalWatch watch(QMessageBox::Ok);
    QTest::mouseClick(fx.decree->BitBtn9, Qt::LeftButton);
    QCOMPARE(watch.boxes.size(), 1);
    QCOMPARE(watch.boxes[0].text, QStringLiteral("Окно таблицы не открылось."));
    QCOMPARE(watch.boxes[0].icon, QMessageBox::Critical);
}

QTEST_MAIN(TestJournalOperations)
#include "tst_journal_operations.moc"
