// The reference lists each copy keeps: look-ups answered from the kept rows, never older than what the
// copy has read since another copy (or this one) changed the list; on the server without a round trip.

#include "DbFixture.h"
#include "FolderCheck.h"
#include "LayoutSteps.h"
#include "Peer.h"
#include "PgConnection.h"
#include "PgEngine.h"
#include "Upgrade.h"

#include <QTest>

namespace {

qint64 roundTrips(TDM& dm) {
    return static_cast<pg::PgEngine&>(dm.database.engine()).connection().roundTrips();
}

// Document types and executors, and two decrees to step between.
void fill(TDM& dm) {
    for (const char* name : {"Приказ", "Постановление"}) {
        dm.Table7.insert();
        dm.Table7.fieldByName("Nazv").setValue(QString::fromUtf8(name));
        dm.Table7.post();
    }
    for (const char* name : {"Иванова", "Петрова"}) {
        dm.Table4.insert();
        dm.Table4.fieldByName("Fio").setValue(QString::fromUtf8(name));
        dm.Table4.post();
    }
    DbFixture::add(dm.Table3, QStringLiteral("1"), {QStringLiteral("Tip=Приказ")});
    DbFixture::add(dm.Table3, QStringLiteral("2"), {QStringLiteral("Tip=Постановление")});
}

Table& list(TDM& dm, const QString& file) {
    return file == u"Tip.db" ? dm.Table7 : dm.Table4;
}

} // namespace

class TestKeptLists : public QObject {
    Q_OBJECT
private slots:
    void lookUpFollowsAChange_data();
    void lookUpFollowsAChange();
    void filesTellAnotherCopysCommitAtOnce_data();
    void filesTellAnotherCopysCommitAtOnce();
    void keptListCostsNoRoundTrip();
    void listWithoutNoticesIsReadAtEachLookUp();
};

void TestKeptLists::lookUpFollowsAChange_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("otherCopy"); // the change made by a second process, or by this copy's own table
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("from"); // "-": a new record
    QTest::addColumn<QString>("to");   // "-": the record deleted
    engines::each([](auto row) {
        row("another copy renames a type") << true << "Tip.db"
                                           << "Nazv"
                                           << "Приказ"
                                           << "Распоряжение";
        row("another copy adds a type") << true << "Tip.db"
                                        << "Nazv"
                                        << "-"
                                        << "Распоряжение";
        row("another copy deletes a type") << true << "Tip.db"
                                           << "Nazv"
                                           << "Приказ"
                                           << "-";
        row("another copy renames an executor") << true << "Isp.db"
                                                << "Fio"
                                                << "Иванова"
                                                << "Сидорова";
        row("this copy renames a type") << false << "Tip.db"
                                        << "Nazv"
                                        << "Приказ"
                                        << "Распоряжение";
        row("this copy deletes an executor") << false << "Isp.db"
                                             << "Fio"
                                             << "Петрова"
                                             << "-";
    });
}

// The clerk's next record after the change: what it shows of the lists is the list as changed.
void TestKeptLists::lookUpFollowsAChange() {
    ENGINE_FIXTURE(db);
    QFETCH(bool, otherCopy);
    QFETCH(QString, file);
    QFETCH(QString, field);
    QFETCH(QString, from);
    QFETCH(QString, to);
    TDM& dm = *db.dm;
    fill(dm);
    dm.Table3.first();
    Table& kept = list(dm, file);
    // Looked up before the change, so that the list is kept.
    if (from != u"-") QVERIFY(kept.locate(field, from));
    if (to != u"-") QVERIFY(!kept.locate(field, to));
    QVERIFY(!kept.readRows(nullptr, 100, true).empty());

    std::unique_ptr<Peer> peer;
    if (otherCopy) {
        peer = std::make_unique<Peer>();
        QCOMPARE(peer->ask(QStringLiteral("open ") + db.dir.path()), QStringLiteral("ok"));
        QCOMPARE(peer->ask(QStringLiteral("change %1 %2 %3 %4").arg(file, field, from, to)),
                 QStringLiteral("ok"));
    } else {
        // Another window of this copy over the same list.
        Table other(QStringLiteral("Other"), dm.database, kept.definition());
        other.open();
        if (from == u"-") {
            other.insert();
        } else {
            QVERIFY(other.locate(field, from));
            if (to != u"-") other.edit();
        }
        if (to == u"-") {
            other.remove();
        } else {
            other.fieldByName(field).setValue(to);
            other.post();
        }
    }
    dm.Table3.next();
    QCOMPARE(dm.Table3.fieldByName("Nom").asString(), QStringLiteral("2"));
    if (from != u"-") QVERIFY(!kept.locate(field, from));
    if (to != u"-") {
        QVERIFY(kept.locate(field, to));
        QCOMPARE(kept.fieldByName(field).asString(), to);
    }
    QStringList names;
    for (const Record& r : kept.readRows(nullptr, 100, true))
        names << r.values.value(kept.fieldByName(field).index()).toString();
    QCOMPARE(names.contains(from), false);
    QCOMPARE(names.contains(to), to != u"-");
    QCOMPARE(names, DbFixture::stored(dm.database, kept.definition(), field));
}

void TestKeptLists::filesTellAnotherCopysCommitAtOnce_data() {
    QTest::addColumn<bool>("rollbackJournal");
    QTest::newRow("write-ahead log") << false;
    QTest::newRow("rollback journal") << true;
}

// On the table files the file itself tells of another copy's commit: the very next look-up sees it,
// with nothing read in between, in either journal mode.
void TestKeptLists::filesTellAnotherCopysCommitAtOnce() {
    QFETCH(bool, rollbackJournal);
    std::optional<RollbackJournal> journal;
    if (rollbackJournal) journal.emplace();
    DbFixture db;
    TDM& dm = *db.dm;
    fill(dm);
    QVERIFY(dm.Table7.locate("Nazv", QStringLiteral("Приказ")));
    Peer peer;
    if (rollbackJournal) QCOMPARE(peer.ask(QStringLiteral("rollback")), QStringLiteral("ok"));
    QCOMPARE(peer.ask(QStringLiteral("open ") + db.dir.path()), QStringLiteral("ok"));
    for (const char* step :
         {"change Tip.db Nazv Приказ Распоряжение", "change Tip.db Nazv Распоряжение Указ"}) {
        QCOMPARE(peer.ask(QString::fromUtf8(step)), QStringLiteral("ok"));
        const QString now = QString::fromUtf8(step).section(u' ', 4);
        const QString before = QString::fromUtf8(step).section(u' ', 3, 3);
        QVERIFY(!dm.Table7.locate("Nazv", before));
        QVERIFY(dm.Table7.locate("Nazv", now));
    }
}

// On the server a kept list is read once; looking names up in it, and offering it whole, costs no round
// trip, and the clerk's next record, with its look-ups in two lists, costs the move's one.
void TestKeptLists::keptListCostsNoRoundTrip() {
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    TDM& dm = *db.dm;
    fill(dm);
    dm.Table3.first();
    QVERIFY(dm.Table7.locate("Nazv", QStringLiteral("Приказ")));
    QVERIFY(dm.Table4.locate("Fio", QStringLiteral("Иванова")));
    const qint64 before = roundTrips(dm);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(dm.Table7.locate("Nazv", QStringLiteral("Постановление")));
        QVERIFY(dm.Table7.locate("Nazv", QStringLiteral("Приказ")));
        QVERIFY(!dm.Table7.locate("Nazv", QStringLiteral("Указ")));
        QVERIFY(dm.Table4.locate("Fio", QStringLiteral("Петрова")));
        QCOMPARE(dm.Table7.readRows(nullptr, 100, true).size(), size_t(2));
    }
    QCOMPARE(roundTrips(dm) - before, qint64(0));
    QCOMPARE(dm.Table4.fieldByName("Fio").asString(), QStringLiteral("Петрова"));

    // The moves' statements prepared, as at the clerk's first steps.
    dm.Table3.next();
    dm.Table3.prior();
    const qint64 beforeNext = roundTrips(dm);
    dm.Table3.next();
    QVERIFY(dm.Table7.locate("Nazv", dm.Table3.fieldByName("Tip").asString()));
    QVERIFY(dm.Table4.locate("Fio", QStringLiteral("Иванова")));
    QCOMPARE(roundTrips(dm) - beforeNext, qint64(1));
    QCOMPARE(dm.Table7.fieldByName("Nazv").asString(), QStringLiteral("Постановление"));
}

// A server made before the lists sent notices: every look-up reads the list, so none is ever stale, and
// the check advises the upgrade, which gives the notices.
void TestKeptLists::listWithoutNoticesIsReadAtEachLookUp() {
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    fill(*db.dm);
    db.dm.reset();
    const QString conninfo = PgTestDatabase::shared().conninfo();
    pg::Connection(conninfo).exec(QStringLiteral("DROP TRIGGER vedomir_changed ON \"tip.db\""));
    const auto advice = [&] {
        for (const foldercheck::TableReport& t : foldercheck::run(db.dir.path(), tables::all()))
            if (t.fileName == u"Tip.db") return t.problems.join(u'\n');
        return QString();
    };
    QVERIFY2(advice().contains(QStringLiteral("upgrade")), qPrintable(advice()));

    {
        TDM dm(db.dir.path());
        QVERIFY(dm.Table7.locate("Nazv", QStringLiteral("Приказ")));
        Peer peer;
        QCOMPARE(peer.ask(QStringLiteral("open ") + db.dir.path()), QStringLiteral("ok"));
        QCOMPARE(peer.ask(QStringLiteral("change Tip.db Nazv Приказ Указ")), QStringLiteral("ok"));
        const qint64 before = roundTrips(dm);
        QVERIFY(!dm.Table7.locate("Nazv", QStringLiteral("Приказ")));
        QVERIFY(dm.Table7.locate("Nazv", QStringLiteral("Указ")));
        QCOMPARE(roundTrips(dm) - before, qint64(2));
    }

    upgrade::run(db.dir.path(), tables::all(), tables::layoutSteps());
    QCOMPARE(advice(), QString());
    TDM dm(db.dir.path());
    QVERIFY(dm.Table7.locate("Nazv", QStringLiteral("Указ")));
    const qint64 before = roundTrips(dm);
    QVERIFY(dm.Table7.locate("Nazv", QStringLiteral("Постановление")));
    QCOMPARE(roundTrips(dm) - before, qint64(0));
}

QTEST_MAIN(TestKeptLists)
#include "tst_keptlists.moc"
