// The state table of the journal pages, run on both pages: every operation of the tool bar and both
// date clicks from browse, from edit or insert untouched, and from edit or insert with a typed change;
// the other journal stays as it was.

#include "DbFixture.h"
#include "JournalFixture.h"

#include <QTest>

namespace {

// Each journal holds 1, 2 and 3 and stands on 2. A typed change writes "77" over the administration
// number of 2; a typed new record has the number 9.
enum class Start { Browse, Edit, Insert, EditTyped, InsertTyped };

const char* startName(Start s) {
    switch (s) {
    case Start::Browse:
        return "browse";
    case Start::Edit:
        return "edit";
    case Start::Insert:
        return "insert";
    case Start::EditTyped:
        return "edit typed";
    case Start::InsertTyped:
        return "insert typed";
    }
    // Each enumerator returns above; this line only gives a defined result for a value outside the
    // enum.
    return "";
}

// What the clerk sees afterwards: the state, how many records are stored, the number shown on the page,
// the stored administration number of record 2 ("" when 2 is gone), whether the pending record holds a
// change, and the error box's text (%1 the journal's name).
struct Outcome {
    // The caption or label of what is clicked. controlFor() turns it into a control, and it also
    // decides how the box is answered and which date is checked.
    const char* op;
    Start start;
    Dataset::State state;
    int stored;
    const char* shown;
    // Tells a saved change from a pending one: with "77" typed, "Изменить" leaves "a2" stored,
    // while "Новый" saves first and leaves "77".
    const char* adminOf2;
    // Compared only while the journal is still in edit or insert, so in the Browse rows the value
    // plays no part.
    bool modified;
    // A row that omits it expects no box, except for "Удалить", whose question is checked on its
    // own.
    const char* error = "";
};

using S = Dataset::State;
constexpr auto B = Start::Browse, E = Start::Edit, I = Start::Insert, ET = Start::EditTyped,
               IT = Start::InsertTyped;

// clang-format off
const Outcome table[] = {
    {"Новый", B, S::Insert, 3, "", "a2", false},
    {"Новый", E, S::Insert, 3, "", "a2", false},
    {"Новый", I, S::Insert, 3, "", "a2", false},
    {"Новый", ET, S::Insert, 3, "", "77", false},
    {"Новый", IT, S::Insert, 4, "", "a2", false},

    {"Изменить", B, S::Edit, 3, "2", "a2", false},
    {"Изменить", E, S::Edit, 3, "2", "a2", false},
    {"Изменить", I, S::Insert, 3, "", "a2", false},
    {"Изменить", ET, S::Edit, 3, "2", "a2", true},
    {"Изменить", IT, S::Insert, 3, "9", "a2", true},

    {"Записать", B, S::Browse, 3, "2", "a2", false, "%1: Dataset not in edit or insert mode."},
    {"Записать", E, S::Insert, 3, "", "a2", false},
    {"Записать", I, S::Insert, 4, "", "a2", false},
    {"Записать", ET, S::Insert, 3, "", "77", false},
    {"Записать", IT, S::Insert, 4, "", "a2", false},

    {"Отменить", B, S::Browse, 3, "2", "a2", false},
    {"Отменить", E, S::Browse, 3, "2", "a2", false},
    {"Отменить", I, S::Browse, 3, "2", "a2", false},
    {"Отменить", ET, S::Browse, 3, "2", "77", false},
    {"Отменить", IT, S::Browse, 4, "9", "a2", false},

    {"Удалить", B, S::Browse, 2, "3", "", false},
    {"Удалить", E, S::Browse, 2, "3", "", false},
    {"Удалить", I, S::Browse, 3, "2", "a2", false},
    {"Удалить", ET, S::Browse, 2, "3", "", false},
    {"Удалить", IT, S::Browse, 3, "2", "a2", false},

    {"left", B, S::Browse, 3, "1", "a2", false},
    {"left", E, S::Browse, 3, "1", "a2", false},
    {"left", I, S::Browse, 3, "1", "a2", false},
    {"left", ET, S::Browse, 3, "1", "77", false},
    {"left", IT, S::Browse, 4, "3", "a2", false},

    {"right", B, S::Browse, 3, "3", "a2", false},
    {"right", E, S::Browse, 3, "3", "a2", false},
    {"right", I, S::Browse, 3, "3", "a2", false},
    {"right", ET, S::Browse, 3, "3", "77", false},
    {"right", IT, S::Browse, 4, "9", "a2", false},

    {"Дата в журнале", B, S::Edit, 3, "2", "a2", true},
    {"Дата в журнале", E, S::Edit, 3, "2", "a2", true},
    {"Дата в журнале", I, S::Insert, 3, "", "a2", true},
    {"Дата в журнале", ET, S::Edit, 3, "2", "a2", true},
    {"Дата в журнале", IT, S::Insert, 3, "9", "a2", true},

    {"Исполнить до", B, S::Edit, 3, "2", "a2", true},
    {"Исполнить до", E, S::Edit, 3, "2", "a2", true},
    {"Исполнить до", I, S::Insert, 3, "", "a2", true},
    {"Исполнить до", ET, S::Edit, 3, "2", "a2", true},
    {"Исполнить до", IT, S::Insert, 3, "9", "a2", true},
};
// clang-format on

QString controlFor(const PageDrive& p, const QByteArray& op) {
    if (op == "Новый") return p.newButton;
    if (op == "Изменить") return p.editButton;
    if (op == "Записать") return p.saveButton;
    // "Отменить" does not throw typed text away: from "edit typed" it leaves "77" stored, and from
    // "insert typed" it leaves a fourth record.
    if (op == "Отменить") return p.refreshButton;
    if (op == "Удалить") return p.deleteButton;
    if (op == "left") return p.leftButton;
    if (op == "right") return p.rightButton;
    if (op == "Дата в журнале") return p.dateEdit;
    // What remains is "Исполнить до". A new operation in the table needs its own line above, as
    // other texts end here.
    return p.controlEdit;
}

} // namespace

class TestJournalStates : public QObject {
    Q_OBJECT
private slots:
    void stateTable_data();
    void stateTable();
};

void TestJournalStates::stateTable_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("decree");
    // The index into the table is enough, so Outcome need not be registered as a meta type.
    QTest::addColumn<int>("row");
    engines::each([](auto row) {
        // Nine operations from five starts on two pages make 90 cases for an engine. Page and
        // operation both go into the row's name, which keeps the names apart.
        for (bool decree : {true, false})
            for (int i = 0; i < int(std::size(table)); ++i)
                row(qPrintable(
                    QStringLiteral("%1: %2 from %3")
                        .arg(decree ? "decree" : "letters", table[i].op, startName(table[i].start))))
                    << decree << i;
    });
}

// Brings the page to the wanted start through its own controls, performs one operation, then
// compares the boxes, the pending record, the stored data and the other journal.
void TestJournalStates::stateTable() {
    QFETCH(bool, decree);
    QFETCH(int, row);
    const Outcome& want = table[row];
    const PageDrive page = decree ? PageDrive::decree() : PageDrive::letters();
    const PageDrive other = decree ? PageDrive::letters() : PageDrive::decree();

    ENGINE_JOURNAL_FIXTURE(fx);
    fx.addThreeEach();
    // A fixed date makes the results of both date clicks predictable. It is set for the letters
    // cases too, because that page reads the decree page's picker.
    fx.decree->DateTimePicker1->setDate(QDate(2026, 3, 15));
    QVERIFY(fx.show());
    fx.sheet(page)->showPage();
    Table& journal = fx.journal(page);
    Table& otherJournal = fx.journal(other);

    switch (want.start) {
    case Start::Browse:
        break;
    case Start::Edit:
        fx.click(page, page.editButton);
        break;
    case Start::Insert:
        fx.click(page, page.newButton);
        break;
    case Start::EditTyped:
        // The edit button is not pressed here; typing into the field is what begins the edit.
        fx.typeInto(page, page.adminNumberEdit, QStringLiteral("77"));
        break;
    case Start::InsertTyped:
        // The new record must come first, or the typed 9 would go over the number of record 2.
        fx.click(page, page.newButton);
        fx.typeInto(page, page.numberEdit, QStringLiteral("9"));
        break;
    }

    // Set up after the start steps and before the click, so that a modal box is answered while the
    // click is still running and only the operation's boxes are counted.
    ModalWatch watch(QByteArray(want.op) == "Удалить" ? QMessageBox::Yes : QMessageBox::Ok);
    fx.click(page, controlFor(page, want.op));

    // The journal's name is filled in here, which lets one table row serve both pages.
    const QString error = *want.error ? QString::fromUtf8(want.error).arg(page.table) : QString();
    if (QByteArray(want.op) == "Удалить") {
        // The question comes from all five starts, even for an untouched new record; there, Yes
        // drops the pending record and the three stored ones stay.
        QCOMPARE(watch.boxes.size(), 1);
        QCOMPARE(watch.boxes[0].text, JournalPage::deleteQuestion);
    } else if (!error.isEmpty()) {
        QCOMPARE(watch.boxes.size(), 1);
        QCOMPARE(watch.boxes[0].text, error);
    } else {
        QCOMPARE(watch.boxes.size(), 0);
    }
    QCOMPARE(journal.state(), want.state);
    // A pending record does not count: "Новый" from an untouched insert leaves 3, while "Записать"
    // from the same start stores the blank record and gives 4.
    QCOMPARE(fx.stored(journal), qint64(want.stored));
    // The number also shows where the journal stands. From "insert typed", "left" saves 9 behind 3
    // and steps back to 3, while "right" stays on 9, the last record.
    QCOMPARE(qobject_cast<QLineEdit*>(fx.control(page, page.numberEdit))->text(),
             QString::fromUtf8(want.shown));
    // Reads the stored value, not the pending one. A deleted record gives a null string, which
    // compares equal to the empty one in the table.
    QCOMPARE(fx.storedField(journal, "2", "Nom_a"), QString::fromUtf8(want.adminOf2));
    if (journal.editing()) QCOMPARE(journal.modified(), want.modified);
    const QByteArray op(want.op);
    if (op == "Дата в журнале") QCOMPARE(journal.fieldByName("Date").asDate(), QDate(2026, 3, 15));
    // The control date is 30 days after the picker's: 15 March plus 30 days is 14 April.
    if (op == "Исполнить до") QCOMPARE(journal.fieldByName("Control").asDate(), QDate(2026, 4, 14));

    // Each journal is independent of the other.
    QCOMPARE(otherJournal.state(), Dataset::State::Browse);
    // Catches an operation that moves the other journal without changing its state or its count.
    QCOMPARE(otherJournal.fieldByName("Nom").asString(), QStringLiteral("2"));
    QCOMPARE(fx.stored(otherJournal), qint64(3));
}

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included after
// it.
QTEST_MAIN(TestJournalStates)
#include "tst_journal_states.moc"
