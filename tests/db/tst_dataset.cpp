// The rules of every dataset operation, played as scripts on a real decree journal file.

#include "BulkLoad.h"
#include "DbError.h"
#include "DbFixture.h"
#include "PgConnection.h"
#include "PgEngine.h"

#include <QtTest>
#include <utility>

namespace {

// The returned words are the spellings used in the state column of operations_data, so a renamed
// one has to change in both places. The switch has no default, and a value outside the four states
// falls through to "?", which matches no expected state.
const char* stateName(Dataset::State s) {
    switch (s) {
    case Dataset::State::Closed:
        return "closed";
    case Dataset::State::Browse:
        return "browse";
    case Dataset::State::Edit:
        return "edit";
    case Dataset::State::Insert:
        return "insert";
    }
    return "?";
}

// A bound control stand-in: holds typed text for a field until the dataset asks for it.
class TypedText : public PendingEditor {
public:
    // Registers itself with the dataset by pointer and keeps a reference to it, so the dataset has
    // to outlive this object. The tests get this right by declaring the control after the fixture,
    // since locals are destroyed in reverse order.
    TypedText(Dataset& ds, QString field)
        : ds_(ds)
        , field_(std::move(field)) {
        ds_.registerEditor(this);
    }
    // Takes back the pointer given to the dataset, which would otherwise still point at a
    // destroyed control at the next settling.
    ~TypedText() override { ds_.unregisterEditor(this); }
    // Only remembers the text. The field keeps its old value until writePendingText runs, and
    // typing again replaces text that was not yet written.
    void type(const QString& text) { pending_ = text; }
    void writePendingText() override {
        // A null string means that nothing is pending, while an empty but non-null one is still
        // written and blanks the field. The null is put back only after setText has returned, so a
        // text once accepted is not written again.
        if (pending_.isNull()) return;
        ds_.fieldByName(field_).setText(pending_); // may fail: the text stays pending
        pending_ = QString();
    }

private:
    Dataset& ds_;
    QString field_;
    QString pending_;
};

// A decree journal whose next re-read fails as a busy table does.
class BusyOnReread : public Table {
public:
    // Has the name and definition that the fixture's own Table3 goes by, so both objects work on
    // the same journal through one database.
    BusyOnReread(Database& db)
        : Table(QStringLiteral("Table3"), db, tables::decrees()) {}
    // Armed by the test just before the post it wants to disturb. It works once: the next re-read
    // clears it.
    bool failNext = false;

protected:
    bool readAgain(const Record& record, Record& out) override {
        // std::exchange reads the flag and clears it in one step, before the throw. If the flag
        // stayed set, the second post in failedRereadAfterPost would fail too and the retry could
        // not be checked.
        if (std::exchange(failNext, false))
            throw DbError(QStringLiteral("Таблица «J3.db» занята другим пользователем"));
        return Table::readAgain(record, out);
    }
};

} // namespace

// Qt Test finds the private slots by name: for a test X it first calls X_data, then runs X once
// for each row that was added. Each run builds its own fixture, so no test relies on records left
// by another.
class TestDataset : public QObject {
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void keyOrder_data();
    void keyOrder();
    void nearestKey_data();
    void nearestKey();
    void screenOfRows_data();
    void screenOfRows();
    void walkReadAheadSeesEveryRecord_data();
    void walkReadAheadSeesEveryRecord();
    void walkOnTheServerReadsGrowingGroups();
    void saveOnTheServerTakesTwoRoundTrips_data();
    void saveOnTheServerTakesTwoRoundTrips();
    // The tests paired with engines::only() fetch no columns of their own, so their data function
    // needs nothing beyond what this call sets up.
    void bulkLoadKeepsNumbersAndRefusesRepeatedKeys_data() { engines::only(); }
    void bulkLoadKeepsNumbersAndRefusesRepeatedKeys();
    void bulkLoadReplacesTheNulCharacterAndNamesTheRecord_data() { engines::only(); }
    void bulkLoadReplacesTheNulCharacterAndNamesTheRecord();
    void switchIndexKeepsRecord_data() { engines::only(); }
    void switchIndexKeepsRecord();
    void jumpsLeaveTheEdges_data() { engines::only(); }
    void jumpsLeaveTheEdges();
    void failedPostKeepsValues_data() { engines::only(); }
    void failedPostKeepsValues();
    void blankKeysConflict_data();
    void blankKeysConflict();
    void failedRereadAfterPost_data();
    void failedRereadAfterPost();
    void yearlyNumberingAllowed_data() { engines::only(); }
    void yearlyNumberingAllowed();
    void undeclaredFieldsKept_data() { engines::only(); }
    void undeclaredFieldsKept();
    void pendingEditorFailureKeepsEdit_data() { engines::only(); }
    void pendingEditorFailureKeepsEdit();
    void fieldRules_data();
    void fieldRules();
};

// Each script runs on a journal holding the records 1, 2, 3 (or none), current on the first. Steps:
// first last next prior insert edit post cancel delete refresh settle, "set F=V", "find T", "type V"
// (text typed into a control bound to Isp, written when the record is settled).
void TestDataset::operations_data() {
    // The engine is the first column, yet the rows below start with the value for "filled". The
    // row function passed in by engines::each therefore has to supply the engine itself, and a new
    // column must be added after this one.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("error"); // of the step that fails, which ends the script
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("current"); // Nom of the current record, "-" for none
    QTest::addColumn<QStringList>("stored");
    engines::each([&](auto row) {
        // The Nom values expected whenever a script leaves the set of records as it was.
        const QStringList all{"1", "2", "3"};
        // Leaving a record settles it: next posts the edit of record 1 and then moves, so the
        // script ends in browse on 2.
        row("settle stores a changed record") << true << "edit;set Isp=Петров;next"
                                              << ""
                                              << "browse"
                                              << "2" << all;
        // An insert in which no field was set is dropped when the cursor moves, so no blank record
        // joins the three stored ones.
        row("settle drops an untouched insert") << true << "last;insert;first"
                                                << ""
                                                << "browse"
                                                << "1" << all;
        // The text waits in the control and not in the field, so settle has to collect it before
        // it posts. The last check in operations() reads the Isp of the first record to see that
        // it arrived.
        row("settle writes typed text first") << true << "edit;type Сидоренко;settle"
                                              << ""
                                              << "browse"
                                              << "1" << all;
        // Refresh settles first. With a field set, the new record is stored as 4 and stays
        // current; in the next row nothing was set, so the insert is dropped and the cursor is
        // back on 2.
        row("refresh after typing stores") << true << "insert;set Nom=4;refresh"
                                           << ""
                                           << "browse"
                                           << "4" << QStringList{"1", "2", "3", "4"};
        row("refresh right after insert drops") << true << "next;insert;refresh"
                                                << ""
                                                << "browse"
                                                << "2" << all;
        // The expected current value is an empty Nom and not "-", so isEmpty() must be false while
        // a new record is being entered, even though nothing is stored yet.
        row("edit on an empty table inserts") << false << "edit"
                                              << ""
                                              << "insert"
                                              << "" << QStringList{};
        // The failing step changes nothing: the dataset remains in browse on record 1.
        row("post in browse fails") << true << "post"
                                    << "Table3: Dataset not in edit or insert mode"
                                    << "browse"
                                    << "1" << all;
        // The record being entered was never stored, so delete just discards it. Record 2, which
        // was current before the insert, is current again and stays in the journal.
        row("delete in insert removes only the new record") << true << "next;insert;set Nom=9;delete"
                                                            << ""
                                                            << "browse"
                                                            << "2" << all;
        // After the error the table is still empty, which operations() reports as "-".
        row("delete on an empty table fails") << false << "delete"
                                              << "Table3: Cannot perform this operation on an empty dataset"
                                              << "browse"
                                              << "-" << QStringList{};
        // The cursor goes to the record that followed the deleted one, here from 2 to 3. When none
        // follows, as in the next row, it falls back to the one before.
        row("delete moves to the next record") << true << "next;delete"
                                               << ""
                                               << "browse"
                                               << "3" << QStringList{"1", "3"};
        row("delete of the last moves to the previous") << true << "last;delete"
                                                        << ""
                                                        << "browse"
                                                        << "2" << QStringList{"1", "2"};
        // The 7 was only typed, so delete acts on the stored record 1. Neither 1 nor 7 is left,
        // and 2 becomes current.
        row("delete in edit removes the record with its changes") << true << "edit;set Nom=7;delete"
                                                                  << ""
                                                                  << "browse"
                                                                  << "2" << QStringList{"2", "3"};
        row("cancel drops changes") << true << "edit;set Nom=8;cancel"
                                    << ""
                                    << "browse"
                                    << "1" << all;
        // The cursor returns to the record it was on before the insert, which is 3 after last, and
        // not to the first.
        row("cancel of an insert returns to the record") << true << "last;insert;set Nom=5;cancel"
                                                         << ""
                                                         << "browse"
                                                         << "3" << all;
        // Keys are texts, so "25" sorts between "2" and "3". The cursor stays on the new record
        // wherever its key places it.
        row("post of an insert keeps it current") << true << "insert;set Nom=25;post"
                                                  << ""
                                                  << "browse"
                                                  << "25" << QStringList{"1", "2", "25", "3"};
        row("prior at the first stays") << true << "prior;prior"
                                        << ""
                                        << "browse"
                                        << "1" << all;
        row("next at the last stays") << true << "last;next;next"
                                      << ""
                                      << "browse"
                                      << "3" << all;
        // The second edit neither posts nor drops what was typed: the state is still edit when the
        // script ends.
        row("edit in edit does nothing") << true << "edit;set Isp=А;edit"
                                         << ""
                                         << "edit"
                                         << "1" << all;
        // The new record is posted before the search, so "0" is already stored when the cursor
        // moves to 2.
        row("find on a new record settles it first") << true << "insert;set Nom=0;find 2"
                                                     << ""
                                                     << "browse"
                                                     << "2" << QStringList{"0", "1", "2", "3"};
    });
}

void TestDataset::operations() {
    QFETCH(bool, filled);
    QFETCH(QString, script);
    QFETCH(QString, error);
    QFETCH(QString, state);
    QFETCH(QString, current);
    QFETCH(QStringList, stored);

    // The macro declares db, whose data module owns the tables used below.
    ENGINE_FIXTURE(db);
    Table& t = db.dm->Table3;
    if (filled) {
        // Each add leaves the cursor on the record just stored, so first() is needed to begin the
        // script on record 1.
        for (const char* nom : {"1", "2", "3"})
            DbFixture::add(t, nom, {"Date=01.12.2026"});
        t.first();
    }
    // Registered for every script, also those without a "type" step. With nothing typed its
    // pending text is null and settling writes nothing through it.
    TypedText typed(t, "Isp");
    QString raised;
    for (const QString& step : script.split(u';')) {
        // The step is split at its first space: "set Isp=Петров" gives op "set" and arg
        // "Isp=Петров", which the set branch splits again at the first "=". A step without a space
        // gets an empty arg.
        const QString op = step.section(u' ', 0, 0), arg = step.section(u' ', 1);
        try {
            if (op == "first")
                t.first();
            else if (op == "last")
                t.last();
            else if (op == "next")
                t.next();
            else if (op == "prior")
                t.prior();
            else if (op == "insert")
                t.insert();
            else if (op == "edit")
                t.edit();
            else if (op == "post")
                t.post();
            else if (op == "cancel")
                t.cancel();
            else if (op == "delete")
                t.remove();
            else if (op == "refresh")
                t.refresh();
            else if (op == "settle")
                t.settle();
            else if (op == "find")
                t.findNearest(arg);
            else if (op == "type")
                typed.type(arg);
            else if (op == "set")
                t.fieldByName(arg.section(u'=', 0, 0)).setText(arg.section(u'=', 1));
            else
                QFAIL(qPrintable("unknown step " + op));
        } catch (const DbError& e) {
            // Stopping here lets the checks below see the dataset just as the failed step left it.
            // If no step fails, raised stays null, which compares equal to the empty error of the
            // row.
            raised = e.message();
            break;
        }
    }
    QCOMPARE(raised, error);
    QCOMPARE(QString(stateName(t.state())), state);
    // The field is read only when there is a record, and "-" cannot be confused with a record
    // whose Nom is blank.
    QCOMPARE(t.isEmpty() ? QStringLiteral("-") : t.fieldByName("Nom").asString(), current);
    // Reads the records through the database and not through t, so values still held in an
    // unfinished edit do not count as stored.
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Nom"), stored);
    if (script.contains("type"))
        QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp").first(),
                 QStringLiteral("Сидоренко"));
}

// Keys compare as texts, in Russian alphabetical order, without regard to case, ё with е.
void TestDataset::keyOrder_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("entered");
    QTest::addColumn<QStringList>("ordered");
    engines::each([&](auto row) {
        // Texts are compared character by character: "10" is a prefix of "100" and comes before
        // it, and both come before "2" because "1" is less than "2".
        row("text, not number") << QStringList{"9", "10", "100", "2"} << QStringList{"10", "100", "2", "9"};
        // Digits come first, then Latin letters, then Cyrillic ones. The capital А goes before the
        // small б because of the letter and not its case.
        row("digits before letters") << QStringList{"б", "1", "А", "z"} << QStringList{"1", "z", "А", "б"};
        // The first letters are equal once case is ignored, so the second ones decide: а, в, г.
        row("case does not lead") << QStringList{"Бв", "ба", "БГ"} << QStringList{"ба", "Бв", "БГ"};
        // With ё equal to е the second letters decide: а, ж, я. If ё had a place of its own after
        // е, "ёа" would come last.
        row("ё with е") << QStringList{"еж", "ёа", "ея"} << QStringList{"ёа", "еж", "ея"};
        row("Russian alphabet") << QStringList{"я", "ж", "а", "э", "й"}
                                << QStringList{"а", "ж", "й", "э", "я"};
        // A missing number is entered as null and reads back as an empty text, which precedes all
        // others. The leading zero of "05" is kept and puts it before "5".
        row("blank first") << QStringList{"5", QString(), "05"} << QStringList{"", "05", "5"};
        // Pasted from a file: the mark is a character of the key, which orders before every letter.
        const QString marked = QStringLiteral("\uFEFFб");
        row("byte order mark at the start kept")
            << QStringList{"в", marked, "а"} << QStringList{marked, "а", "в"};
    });
}

void TestDataset::keyOrder() {
    QFETCH(QStringList, entered);
    QFETCH(QStringList, ordered);
    ENGINE_FIXTURE(db);
    // The records have no date, so Nom alone tells their keys apart. A row that repeated a number,
    // or differed only by case or ё, would fail here with a key violation.
    for (const QString& nom : entered)
        DbFixture::add(db.dm->Table3, nom);
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Nom"), ordered);
}

void TestDataset::nearestKey_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found"); // Nom of the record that becomes current
    // An empty index name selects the table's primary order, where the key begins with Nom.
    engines::each([&](auto row) {
        row("exact") << ""
                     << "20"
                     << "20";
        // The search stops at the first key that is not less than the text: "10" is less than
        // "15", so "20" is found.
        row("next greater") << ""
                            << "15"
                            << "20";
        // As texts "20" is less than "3" and "3" is less than "30". A comparison as numbers would
        // have stopped at 10.
        row("text comparison") << ""
                               << "3"
                               << "30";
        // When no key is as great as the text, the cursor goes to the last record and no error is
        // raised.
        row("beyond every key: last") << ""
                                      << "99"
                                      << "40";
        row("empty: first") << ""
                            << ""
                            << "10";
        // The typed "в" is a beginning of "В-1" without regard to case, so it sorts just before
        // that key and after "Б-2".
        row("other index, any case") << "na"
                                     << "в"
                                     << "20"; // Nom_a "В-1"
        row("ё finds е") << "na"
                         << "ёж"
                         << "30"; // Nom_a "Еж"
    });
}

void TestDataset::nearestKey() {
    QFETCH(QString, index);
    QFETCH(QString, text);
    QFETCH(QString, found);
    ENGINE_FIXTURE(db);
    Table& t = db.dm->Table3;
    DbFixture::add(t, "10", {"Nom_a=Б-2"});
    DbFixture::add(t, "20", {"Nom_a=В-1"});
    DbFixture::add(t, "30", {"Nom_a=Еж"});
    DbFixture::add(t, "40", {"Nom_a=Я"});
    // The index has to be chosen first, because findNearest compares the text with the key of the
    // index active at that moment.
    t.setIndexName(index);
    t.findNearest(text);
    QCOMPARE(t.fieldByName("Nom").asString(), found);
}

// A view's screen of rows from a record (or from an end), on a journal of the records 1 to 5.
void TestDataset::screenOfRows_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("from"); // Nom, or empty for the first (last) record
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QStringList>("rows");
    engines::each([&](auto row) {
        row("first two") << "" << 2 << true << QStringList{"1", "2"};
        // Backward reading returns the rows nearest to the start first, so the last record leads
        // the list.
        row("last two") << "" << 2 << false << QStringList{"5", "4"};
        // The record given as the start is not part of the answer: one row after 2 is 3.
        row("one after a record") << "2" << 1 << true << QStringList{"3"};
        // The count is an upper limit. With only 4 and 5 after record 3, two rows come back for
        // the ten asked, and after the last record the list is empty.
        row("more than there are after it") << "3" << 10 << true << QStringList{"4", "5"};
        row("before a record") << "3" << 10 << false << QStringList{"2", "1"};
        row("none after the last") << "5" << 3 << true << QStringList{};
    });
}

void TestDataset::screenOfRows() {
    QFETCH(QString, from);
    QFETCH(int, count);
    QFETCH(bool, forward);
    QFETCH(QStringList, rows);
    ENGINE_FIXTURE(db);
    Table& t = db.dm->Table3;
    for (const char* nom : {"1", "2", "3", "4", "5"})
        DbFixture::add(t, nom);
    if (!from.isEmpty()) QVERIFY(t.locate("Nom", from));
    // A local copy, so that the pointer passed to readRows stays valid for the call. When from is
    // empty a null pointer is passed instead and this copy is not used.
    const Record shown = t.currentRecord();
    QStringList read;
    // The rows come back as plain records and are not made current, so the value is taken by the
    // field's position and not through fieldByName().asString().
    for (const Record& r : t.readRows(from.isEmpty() ? nullptr : &shown, count, forward))
        read << r.values[t.fieldByName("Nom").index()].toString();
    QCOMPARE(read, rows);
}

// A walk that reads its records a group at a time sees each record once, in order, and stops at the end,
// whatever the group's size against the journal's.
void TestDataset::walkReadAheadSeesEveryRecord_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("group");
    engines::each([&](auto row) {
        row("one at a time") << 1;
        row("groups that divide the journal") << 3;
        row("groups that do not") << 4;
        row("one group for all") << 50;
    });
}

void TestDataset::walkReadAheadSeesEveryRecord() {
    QFETCH(int, group);
    ENGINE_FIXTURE(db);
    Table& t = db.dm->Table3;
    QStringList all;
    // Twelve records numbered 10 to 21: with two digits each, their order as texts is the order in
    // which they were entered. The group of 50 is larger than the whole journal.
    for (int i = 10; i < 22; ++i) {
        all << QString::number(i);
        DbFixture::add(t, all.last());
    }
    t.setReadAhead(group);
    QStringList seen;
    // eof becomes true only when next() finds nothing after the last record, so the last one is
    // still visited. The cursor does not leave it, which is why its Nom can be read after the
    // loop.
    for (t.first(); !t.eof(); t.next())
        seen << t.fieldByName("Nom").asString();
    QCOMPARE(seen, all);
    QCOMPARE(t.fieldByName("Nom").asString(), all.last());
}

// A long walk reads each group twice the one before: 200 records from groups of 4 in 7 statements (4, 8,
// ..., 128, and the one that finds the end), not 51.
void TestDataset::walkOnTheServerReadsGrowingGroups() {
    // Asks for the server engine directly, because round trips are counted only there, and is
    // skipped where no server is ready.
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    Table& t = db.dm->Table3;
    QStringList all;
    for (int i = 0; i < 200; ++i) {
        // Four digits in every number keep the text order equal to the order of entry, from 1000
        // to 1199.
        all << QString::number(1000 + i);
        DbFixture::add(t, all.last());
    }
    t.setReadAhead(4);
    t.first();
    QStringList seen{t.fieldByName("Nom").asString()};
    // Taken after first(), so only the statements of the walk itself are counted. 199 records
    // remain: the groups from 4 to 64 cover 124 of them, and the group of 128 covers the other 75.
    const qint64 before = pg::Connection::allRoundTrips();
    for (t.next(); !t.eof(); t.next())
        seen << t.fieldByName("Nom").asString();
    const qint64 trips = pg::Connection::allRoundTrips() - before;
    QCOMPARE(seen, all);
    // The limit is one above the seven statements of the walk, which leaves room for preparing the
    // group's statement.
    QVERIFY2(trips <= 8, qPrintable(QString::number(trips))); // the group's statement prepared once
}

// On the server a save is two round trips: BEGIN with the write, which gives back the record as stored
// (its re-read), then COMMIT with the unlock of the record edited.
void TestDataset::saveOnTheServerTakesTwoRoundTrips_data() {
    // There is no engine column here, since the test opens the server engine by name.
    QTest::addColumn<bool>("inserting");
    QTest::newRow("new record") << true;
    QTest::newRow("changed record") << false;
}

void TestDataset::saveOnTheServerTakesTwoRoundTrips() {
    QFETCH(bool, inserting);
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    Table& t = db.dm->Table3;
    // The first save of each kind prepares its statement.
    DbFixture::add(t, "1", {"Isp=Иванова"});
    t.edit();
    t.fieldByName("Isp").setValue("Петров");
    t.post();
    // The record is brought into insert or edit before the counter is read, so whatever edit()
    // sends to the server is not counted with the save.
    if (inserting) {
        t.insert();
        t.fieldByName("Nom").setValue("2");
    } else {
        t.edit();
    }
    t.fieldByName("Isp").setValue("Сидоренко");
    const qint64 before = pg::Connection::allRoundTrips();
    t.post();
    QCOMPARE(pg::Connection::allRoundTrips() - before, qint64(2));
    QCOMPARE(t.state(), Dataset::State::Browse);
    QCOMPARE(t.fieldByName("Nom").asString(), inserting ? QStringLiteral("2") : QStringLiteral("1"));
    QCOMPARE(t.fieldByName("Isp").asString(), QStringLiteral("Сидоренко"));
    // The cast is valid only because the fixture was opened with the server engine. An open
    // transaction here would mean that the save ended without its COMMIT.
    QVERIFY(!static_cast<pg::PgEngine&>(db.dm->database.engine()).connection().inTransaction());
    // In the insert case record 1 still holds the "Петров" of the earlier save; in the other case
    // that same record was overwritten.
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp"),
             inserting ? (QStringList{"Петров", "Сидоренко"}) : QStringList{"Сидоренко"});
}

// Records brought across keep their numbers, a repeated key is told and not stored, the next record is
// numbered after every number kept, and a load never committed leaves nothing.
void TestDataset::bulkLoadKeepsNumbersAndRefusesRepeatedKeys() {
    ENGINE_FIXTURE(db);
    // Closes the fixture's data module, so the directory is opened anew by the objects below. From
    // here on db.dm is empty and only db.dir may be used.
    db.dm.reset();
    {
        Database base(db.dir.path());
        // The load is declared after the database it writes to and is therefore destroyed before
        // it, at the end of the block.
        BulkLoad load(base, tables::executors());
        QVERIFY(load.add({qint64(3), QStringLiteral("Третьякова")}));
        QVERIFY(load.add({qint64(7), QStringLiteral("Седов")}));
        // A repeated key is reported by false and not by an exception, so the load stays usable
        // and can still be committed.
        QVERIFY(!load.add({qint64(7), QStringLiteral("Повторов")}));
        // Without this the next number would follow the greatest one kept, 7. The record added at
        // the end of the test has to get 20.
        load.keepNextAutoIncrement(20);
        load.commit();
    }
    {
        Database base(db.dir.path());
        // Goes out of scope without commit(), and the accepted record 9 goes with it: the list
        // read below holds just the two from the first load.
        BulkLoad abandoned(base, tables::executors());
        QVERIFY(abandoned.add({qint64(9), QStringLiteral("Брошенный")}));
    }
    TDM dm(db.dir.path());
    QCOMPARE(DbFixture::stored(dm.database, tables::executors(), "Fio"),
             (QStringList{"Третьякова", "Седов"}));
    // The number is left blank so that the table assigns it.
    DbFixture::add(dm.Table4, QString(), {"Fio=Новиков"});
    QCOMPARE(dm.Table4.fieldByName("Nom").asString(), QStringLiteral("20"));
}

// What import and copy bring over from a table that holds the character (a table file written by another
// program, an old table's memo): stored with a space in its place on both engines, each record named.
void TestDataset::bulkLoadReplacesTheNulCharacterAndNamesTheRecord() {
    ENGINE_FIXTURE(db);
    db.dm.reset();
    QStringList changed;
    {
        Database base(db.dir.path());
        BulkLoad load(base, tables::executors());
        // The character stands in the middle, so a text cut off at it would read back as "Третья".
        // With a space in its place the length is unchanged and "кова" survives.
        QVERIFY(load.add({qint64(3), QStringLiteral("Третья") + QChar(0) + QStringLiteral("кова")}));
        QVERIFY(load.add({qint64(7), QStringLiteral("Седов")}));
        load.commit();
        // Copied out before the block ends, because the load that holds the list is destroyed
        // there.
        changed = load.changed();
    }
    // Only record 3 is listed. Record 7 was stored as given and is not mentioned.
    QCOMPARE(changed,
             QStringList{QStringLiteral("запись «3»: в поле Fio символ с кодом 0 заменён пробелом")});
    TDM dm(db.dir.path());
    QCOMPARE(DbFixture::stored(dm.database, tables::executors(), "Fio"),
             (QStringList{"Третья кова", "Седов"}));
    // Found by its key as stored: the key was made of the text the table holds.
    QVERIFY(dm.Table4.locate("Fio", QStringLiteral("Третья кова")));
}

void TestDataset::switchIndexKeepsRecord() {
    ENGINE_FIXTURE(db);
    Table& t = db.dm->Table2;
    // By number the order is 1, 2, 3; by Zaiav, the order used under Fam, it is 2, 3, 1.
    DbFixture::add(t, "1", {"Zaiav=Яковлев", "Nom_a=3"});
    DbFixture::add(t, "2", {"Zaiav=Андреев", "Nom_a=1"});
    DbFixture::add(t, "3", {"Zaiav=Борисов", "Nom_a=2"});
    t.first();
    t.next(); // record 2
    // Changing the index changes the order around the cursor but not the record under it: 2 stays
    // current and next() then leads to Борисов, record 3.
    t.setIndexName("Fam");
    QCOMPARE(t.fieldByName("Nom").asString(), QStringLiteral("2"));
    t.next();
    QCOMPARE(t.fieldByName("Zaiav").asString(), QStringLiteral("Борисов"));
    t.setIndexName("");
    QCOMPARE(t.fieldByName("Nom").asString(), QStringLiteral("3"));
    // The search must pass without an error, as an index is active. The exception expected comes
    // from the unknown name, and its text is compared in full.
    try {
        t.findNearest("x");
        t.setIndexName("nope");
        QFAIL("an unknown index was accepted");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("Table2: Index 'nope' not found"));
    }
    // A table without an index cannot search.
    DbFixture::add(db.dm->Table7, QString(), {"Nazv=Приказ"});
    try {
        db.dm->Table7.findNearest("П");
        QFAIL("a search without an index succeeded");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("Table7: No index currently active"));
    }
}

// A search or a jump puts the cursor on a record: a walk to the end starts afresh from there.
void TestDataset::jumpsLeaveTheEdges() {
    ENGINE_FIXTURE(db);
    Table& t = db.dm->Table3;
    for (const char* nom : {"1", "2", "3"})
        DbFixture::add(t, nom);
    // last() followed by next() is what raises eof. The search for "2" then has to clear it, or a
    // loop written as "while not eof" would end before it began.
    t.last();
    t.next();
    QVERIFY(t.eof());
    t.findNearest("2");
    QVERIFY(!t.eof() && !t.bof());
    // The rowid is kept so that the record can be looked for again after it has been removed.
    const qint64 second = t.currentRecord().rowid;
    t.first();
    QVERIFY(t.bof());
    QVERIFY(t.moveTo(second));
    QVERIFY(!t.bof());
    QCOMPARE(t.fieldByName("Nom").asString(), QStringLiteral("2"));
    // Removing 2 makes 3 current. The second moveTo then finds no such row, returns false and
    // leaves the cursor on 3.
    t.remove();
    QVERIFY(!t.moveTo(second));
    QCOMPARE(t.fieldByName("Nom").asString(), QStringLiteral("3"));
}

void TestDataset::failedPostKeepsValues() {
    ENGINE_FIXTURE(db);
    Table& t = db.dm->Table3;
    DbFixture::add(t, "7", {"Date=01.12.2026"});
    // Number and date together form the key of a decree, so this record repeats both parts of the
    // one stored above.
    t.insert();
    t.fieldByName("Nom").setValue("7");
    t.fieldByName("Date").setText("01.12.2026");
    t.fieldByName("Isp").setValue("Петров");
    try {
        t.post();
        QFAIL("a repeated key was stored");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains("Нарушение ключа"), qPrintable(e.message()));
    }
    // The failed post leaves the insert open with everything typed.
    QCOMPARE(t.state(), Dataset::State::Insert);
    QCOMPARE(t.fieldByName("Isp").asString(), QStringLiteral("Петров"));
    // Changing the date alone frees the key, since 7 with 02.12.2026 is not taken. The same insert
    // is then posted without retyping Isp.
    t.fieldByName("Date").setText("02.12.2026");
    t.post();
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp"), (QStringList{"", "Петров"}));
}

// A key violation names the key as it was typed, blank fields as blank.
void TestDataset::blankKeysConflict_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("key");
    QTest::addColumn<QString>("error");
    engines::each([&](auto row) {
        // Two blank keys count as equal and conflict, unlike NULLs in an ordinary SQL unique
        // constraint, which are held to differ.
        row("blank number and date") << QStringList{}
                                     << "Нарушение ключа: запись с пустым ключом уже есть в таблице «J3.db»";
        // A blank date is left out of the message together with the word before it: «7» here
        // against «7 от 01.12.2026» in the next row.
        row("number, blank date") << QStringList{"Nom=7"}
                                  << "Нарушение ключа: запись «7» уже есть в таблице «J3.db»";
        row("number and date") << QStringList{"Nom=7", "Date=01.12.2026"}
                               << "Нарушение ключа: запись «7 от 01.12.2026» уже есть в таблице «J3.db»";
    });
}

void TestDataset::blankKeysConflict() {
    QFETCH(QStringList, key);
    QFETCH(QString, error);
    ENGINE_FIXTURE(db);
    Table& t = db.dm->Table3;
    DbFixture::add(t, "1");
    // The number goes in through the key list and not through the second argument, so the first
    // record and the repeated one are filled from the same texts.
    DbFixture::add(t, QString(), key + QStringList{"Isp=Первый"});
    t.insert();
    for (const QString& f : key)
        t.fieldByName(f.section(u'=', 0, 0)).setText(f.section(u'=', 1));
    t.fieldByName("Isp").setValue("Второй");
    try {
        t.post();
        QFAIL("a repeated key was stored");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), error);
    }
    QCOMPARE(t.state(), Dataset::State::Insert);
}

// When the table cannot be read back after a post, what the clerk is told matches what the table holds:
// an error means nothing was stored and the dataset is still in edit or insert with the typed values,
// so that saving again stores the record once.
void TestDataset::failedRereadAfterPost_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("inserting");
    engines::each([&](auto row) {
        row("insert") << true;
        row("edit") << false;
    });
}

void TestDataset::failedRereadAfterPost() {
    QFETCH(bool, inserting);
    ENGINE_FIXTURE(db);
    DbFixture::add(db.dm->Table3, "1", {"Isp=Иванова"});
    // A second table object on the same database. It is opened after the record was added, so
    // edit() below works on record 1.
    BusyOnReread t(db.dm->database);
    t.open();
    if (inserting) {
        t.insert();
        t.fieldByName("Nom").setValue("2");
    } else {
        t.edit();
    }
    t.fieldByName("Isp").setValue("Петров");
    const QStringList before = DbFixture::stored(db.dm->database, tables::decrees(), "Isp");
    // Armed only now, so that opening and editing the record read normally and only the re-read
    // that belongs to the post fails.
    t.failNext = true;
    // Two outcomes are accepted. Either post() returns, and the value is stored exactly once with
    // the dataset in browse, or it throws, and the journal is as before with the typed value still
    // in the field.
    try {
        t.post();
        QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp").count("Петров"), 1);
        QCOMPARE(t.state(), Dataset::State::Browse);
    } catch (const DbError&) {
        QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp"), before);
        QCOMPARE(t.state(), inserting ? Dataset::State::Insert : Dataset::State::Edit);
        QCOMPARE(t.fieldByName("Isp").asString(), QStringLiteral("Петров"));
        // The flag was cleared by the first failure, so this post succeeds. It stands for the
        // clerk pressing save again.
        t.post();
    }
    QCOMPARE(t.state(), Dataset::State::Browse);
    // Checked after both outcomes: a count of 2 would mean that the retry stored the record a
    // second time.
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp").count("Петров"), 1);
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Nom"),
             inserting ? (QStringList{"1", "2"}) : QStringList{"1"});
}

void TestDataset::yearlyNumberingAllowed() {
    ENGINE_FIXTURE(db);
    // The number 1 is used twice with different dates and both records are kept, so numbering can
    // begin again each year. In Table6 the same number with the same date is refused.
    DbFixture::add(db.dm->Table3, "1", {"Date=10.01.2025"});
    DbFixture::add(db.dm->Table3, "1", {"Date=12.01.2026"});
    DbFixture::add(db.dm->Table6, QString(), {"Nom_icx=1", "Date=10.01.2025"});
    QVERIFY_THROWS_EXCEPTION(DbError,
                             DbFixture::add(db.dm->Table6, QString(), {"Nom_icx=1", "Date=10.01.2025"}));
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Date"),
             (QStringList{"10.01.2025", "12.01.2026"}));
}

void TestDataset::undeclaredFieldsKept() {
    ENGINE_FIXTURE(db);
    Table& t = db.dm->Table2;
    DbFixture::add(t, "1");
    DbFixture::add(t, "2");
    // Another program wrote the letters' undeclared fields of record 1.
    Table raw("Raw", db.dm->database, [] {
        TableDef d = tables::letters();
        d.fields += d.undeclared;
        d.undeclared.clear();
        return d;
    }());
    raw.open();
    raw.edit();
    raw.fieldByName("Nom_org").setValue("Орг-5");
    raw.fieldByName("Rez").setValue("Резолюция");
    raw.post();
    // Through the usual definition the field cannot be reached, so t can preserve its value only
    // by carrying it along unseen when it posts.
    QVERIFY(!t.findField("Nom_org"));
    // Record 1 was changed through another table object, so t reads it again before it is edited.
    t.refresh();
    t.first();
    t.edit();
    t.fieldByName("Isp").setValue("Петров");
    t.post();
    DbFixture::add(t, "3");
    // Read with the raw definition, the only one here that declares these fields. Record 1 keeps
    // both values after t changed its Isp, and record 3, added through t, has them blank.
    QCOMPARE(DbFixture::stored(db.dm->database, raw.definition(), "Nom_org"), (QStringList{"Орг-5", "", ""}));
    QCOMPARE(DbFixture::stored(db.dm->database, raw.definition(), "Rez"), (QStringList{"Резолюция", "", ""}));
    QCOMPARE(DbFixture::stored(db.dm->database, raw.definition(), "Isp"), (QStringList{"Петров", "", ""}));
}

void TestDataset::pendingEditorFailureKeepsEdit() {
    ENGINE_FIXTURE(db);
    Table& t = db.dm->Table3;
    DbFixture::add(t, "1");
    TypedText control(t, "Control");
    t.edit();
    control.type("31.02.2026");
    try {
        // Moving settles the record first, and that asks the control for its text. setText refuses
        // the date, the exception passes through next(), and the record stays in edit.
        t.next();
        QFAIL("an impossible date was settled");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("'31.02.2026' is not a valid date"));
    }
    QCOMPARE(t.state(), Dataset::State::Edit);
    // Replaces the refused text, which is still pending in the control and would make settle()
    // fail again.
    control.type("28.02.2026");
    t.settle();
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Control"), QStringList{"28.02.2026"});
}

void TestDataset::fieldRules_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // One column serves both outcomes: fieldRules compares it with the stored value when the post
    // succeeds and with the message when an exception is caught.
    QTest::addColumn<QString>("stored"); // as shown after post, or the error
    engines::each([&](auto row) {
        row("date") << "Date"
                    << "05.03.2026"
                    << "05.03.2026";
        // Spaces left in the mask are read as leading zeros, so " 5. 3.2026" becomes 05.03.2026.
        row("date with an open first digit") << "Date"
                                             << " 5. 3.2026"
                                             << "05.03.2026";
        // The dots and the "20" belong to the mask. With no other digit typed, the field is blank
        // and no error is raised.
        row("blank mask is no date") << "Date"
                                     << "  .  .20  "
                                     << "";
        row("impossible date") << "Control"
                               << "30.02.2026"
                               << "'30.02.2026' is not a valid date";
        row("string at its size") << "Isp" << QString(25, u'ж') << QString(25, u'ж');
        // Isp holds 25 characters. The text has 26, so the final "я" is dropped without an error.
        row("string over its size is cut") << "Isp" << QString(24, u'ж') + "ая" << QString(24, u'ж') + "а";
        const QString emoji = QStringLiteral("\U0001F600");
        // The emoji takes two UTF-16 units, so this text has 26 QChars but 25 characters and fits
        // whole. A limit on QString::size() would cut the pair in half.
        row("a character outside the basic plane counts once")
            << "Isp" << QString(24, u'ж') + emoji << QString(24, u'ж') + emoji;
        row("a character outside the basic plane is cut whole")
            << "Isp" << QString(25, u'ж') + emoji << QString(25, u'ж');
        // The letter е is the 25th character and its combining mark the 26th. A cut between them
        // would leave a different letter, so both go and 24 remain.
        row("a letter keeps its combining mark or goes with it")
            << "Isp" << QString(24, u'ж') + QStringLiteral("е\u0308") << QString(24, u'ж');
        row("memo holds any length") << "Fabula" << QString(5000, u'м') << QString(5000, u'м');
        // The server would cut it there while the key is made of the whole text: refused on both engines.
        const QString nul = QStringLiteral("Петров") + QChar(0) + QStringLiteral("Иванов");
        // Run for a field of limited size and for a memo, as both have to refuse the text. The
        // expected message names the field in question.
        for (const char* field : {"Isp", "Fabula"})
            row(qPrintable(QStringLiteral("a text holding the character of code 0 (%1)").arg(field)))
                << field << nul
                << QStringLiteral(
                       "Table3: Текст поля «%1» содержит символ с кодом 0, которого база данных не "
                       "хранит: уберите его из текста")
                       .arg(field);
    });
}

void TestDataset::fieldRules() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    ENGINE_FIXTURE(db);
    Table& t = db.dm->Table3;
    t.insert();
    t.fieldByName("Nom").setValue("1");
    // The error may come from setText, as for an impossible date, or from post. Both are caught
    // below, and in either case the dataset must still be in insert.
    try {
        t.fieldByName(field).setText(text);
        t.post();
        QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), field), QStringList{stored});
    } catch (const DbError& e) {
        // A row that expects a stored value also fails here if something throws, because the
        // message does not match that value.
        QCOMPARE(e.message(), stored);
        QCOMPARE(t.state(), Dataset::State::Insert);
    }
}

// Runs the tests without a GUI application object, so no display is needed. The include below
// brings in the moc output, which a Q_OBJECT class defined in a source file needs.
QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
