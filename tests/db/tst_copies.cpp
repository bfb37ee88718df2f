// Two copies of the program on one folder: record locks, changes seen after refresh, a record deleted
// under another copy's eyes, a table held busy, and a copy killed in the middle of its work.

#include "BulkLoad.h"
#include "Database.h"
#include "DbError.h"
#include "DbFixture.h"
#include "FolderCheck.h"
#include "Peer.h"
#include "PgEngine.h"
#include "PgSchema.h"
#include "Waiting.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <QtTest>

class TestCopies : public QObject {
    Q_OBJECT

private slots:
    void editLockedByAnotherCopy_data() { engines::only(); }
    void editLockedByAnotherCopy();
    void postSeenAfterRefresh_data() { engines::only(); }
    void postSeenAfterRefresh();
    void recordGoneUnderAnotherCopy_data();
    void recordGoneUnderAnotherCopy();
    void busyTableLeavesNoLock_data();
    void busyTableLeavesNoLock();
    void busyRowsRefuseTheWriteOnTheServer_data();
    void busyRowsRefuseTheWriteOnTheServer();
    void failedSaveOnTheServerLeavesNothing_data();
    void failedSaveOnTheServerLeavesNothing();
    void lostLinkKeepsTheEditForASecondSave_data();
    void lostLinkKeepsTheEditForASecondSave();
    void lostLinkInABulkLoadKeepsNothing();
    void lostLinkInACopyLeavesNoTable();
    void recordLocksOfLargeNumbers_data();
    void recordLocksOfLargeNumbers();
    void killedInMidStreamKeepsEveryPost_data() { engines::only(); }
    void killedInMidStreamKeepsEveryPost();
    void killedInMidSaveOpensAgain();
};

void TestCopies::editLockedByAnotherCopy() {
    ENGINE_FIXTURE(db);
    DbFixture::add(db.dm->Table3, "1");
    DbFixture::add(db.dm->Table3, "2");
    Peer other;
    QCOMPARE(other.ask("open " + db.dir.path()), QStringLiteral("ok"));
    QCOMPARE(other.ask("edit 1"), QStringLiteral("ok"));

    Table& t = db.dm->Table3;
    t.first();
    try {
        t.edit();
        QFAIL("edited a record another copy is editing");
    } catch (const DbError& e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Запись «1» таблицы «J3.db» заблокирована другим пользователем"));
    }
    QCOMPARE(t.state(), Dataset::State::Browse);
    QVERIFY_THROWS_EXCEPTION(DbError, t.remove());
    t.next();
    t.edit(); // another record is free
    t.cancel();

    other.killHard();
    t.first();
    // The server ends the killed copy's session, and frees its locks, once it sees the connection closed:
    // a moment after the kill on a busy machine.
    const auto edited = [&t] {
        try {
            t.edit();
            return true;
        } catch (const DbError&) {
            return false;
        }
    };
    QTRY_VERIFY_WITH_TIMEOUT(edited(), 5000);
    QCOMPARE(t.state(), Dataset::State::Edit);
    t.fieldByName("Isp").setValue("Петров");
    t.post();
    // And the other way round: our lock holds the other copy off until we post.
    Peer third;
    QCOMPARE(third.ask("open " + db.dir.path()), QStringLiteral("ok"));
    t.edit();
    QVERIFY(third.ask("edit 1").contains("заблокирована другим пользователем"));
    t.cancel();
    QCOMPARE(third.ask("edit 1"), QStringLiteral("ok"));
}

void TestCopies::postSeenAfterRefresh() {
    ENGINE_FIXTURE(db);
    DbFixture::add(db.dm->Table3, "1", {"Isp=Иванова"});
    Peer other;
    QCOMPARE(other.ask("open " + db.dir.path()), QStringLiteral("ok"));
    QCOMPARE(other.ask("edit 1"), QStringLiteral("ok"));
    QCOMPARE(other.ask("set Isp Петров"), QStringLiteral("ok"));
    QCOMPARE(other.ask("post"), QStringLiteral("ok"));

    Table& t = db.dm->Table3;
    QCOMPARE(t.fieldByName("Isp").asString(), QStringLiteral("Иванова"));
    t.refresh();
    QCOMPARE(t.fieldByName("Isp").asString(), QStringLiteral("Петров"));

    // Our change, the other way.
    t.edit();
    t.fieldByName("Isp").setValue("Сидоренко");
    t.post();
    QCOMPARE(other.ask("refresh"), QStringLiteral("ok"));
    QCOMPARE(other.ask("get Isp"), QStringLiteral("Сидоренко"));
}

namespace {

void endSession(const QString& server, int pid) {
    pg::Connection(server).exec(QStringLiteral("SELECT pg_terminate_backend($1::int4, 5000)"),
                                pg::Params().integer(pid));
}

const QString deleted = QStringLiteral("Запись «40» таблицы «J3.db» удалена другим пользователем");
const QString busy = QStringLiteral("Таблица «J3.db» занята другим пользователем");

// A folder whose decree journal is a file made before the records had a number of their own.
void makeOlderJournal(const QString& folder) {
    QFile::remove(QDir(folder).filePath("J3.db"));
    TableDef def = tables::decrees();
    def.identityColumn.clear();
    Database::createTableFile(folder, def);
}

// What the clerk is told when doing `op` on the record shown: "edit" (the change "Field=value" typed,
// then saved) or "delete"; "" when it is done.
QString refusal(Table& t, const QString& op, const QString& change) {
    try {
        if (op == "edit") {
            t.edit();
            t.fieldByName(change.section(u'=', 0, 0)).setValue(change.section(u'=', 1));
            t.post();
        } else {
            t.remove();
        }
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

// The server ends the session of the base's connection, as when the link to it is lost; the copy learns it
// at its next statement.
void endSession(Database& base) {
    endSession(PgTestDatabase::shared().conninfo(),
               static_cast<pg::PgEngine&>(base.engine()).connection().backendPid());
}

} // namespace

// We show decree "40", the last one; another copy changes the journal; then we edit or delete what we show.
void TestCopies::recordGoneUnderAnotherCopy_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("older");         // the journal file of the first layout
    QTest::addColumn<QStringList>("other");  // what the other copy does meanwhile
    QTest::addColumn<QString>("op");         // ours: edit (then Punkt=5 and post) or delete
    QTest::addColumn<QString>("error");      // ours, "" for none
    QTest::addColumn<QStringList>("stored"); // Nom:Punkt of every record afterwards
    const QStringList replaced{"delete 40", "add NEW-41"};
    const QStringList untouched{"39:", "NEW-41:"};
    const QStringList renumbered{"edit 40", "set Nom 40а", "post"};
    engines::each([&](auto row) {
        row("deleted, then a new record; edit") << false << replaced << "edit" << deleted << untouched;
        row("deleted, then a new record; delete") << false << replaced << "delete" << deleted << untouched;
        row("deleted; edit") << false << QStringList{"delete 40"} << "edit" << deleted << QStringList{"39:"};
        row("changed; edit") << false << QStringList{"edit 40", "set Isp Петров", "post"} << "edit"
                             << "" << QStringList{"39:", "40:5"};
        // A renumbered record stays the same record where it has a number of its own.
        row("renumbered; edit") << false << renumbered << "edit"
                                << "" << QStringList{"39:", "40а:5"};
    });
    // In a table file made before the records had a number of their own, a row id a deleted record left
    // may be handed on, and a renumbered record can no longer be told from a new one: nothing is written.
    const QString files = QStringLiteral("files");
    QTest::newRow("files: older file: deleted, then a new record; edit")
        << files << true << replaced << "edit" << deleted << untouched;
    QTest::newRow("files: older file: deleted, then a new record; delete")
        << files << true << replaced << "delete" << deleted << untouched;
    QTest::newRow("files: older file: deleted; edit")
        << files << true << QStringList{"delete 40"} << "edit" << deleted << QStringList{"39:"};
    QTest::newRow("files: older file: changed; edit")
        << files << true << QStringList{"edit 40", "set Isp Петров", "post"} << "edit"
        << "" << QStringList{"39:", "40:5"};
    QTest::newRow("files: older file: renumbered; edit")
        << files << true << renumbered << "edit" << deleted << QStringList{"39:", "40а:"};
}

void TestCopies::recordGoneUnderAnotherCopy() {
    QFETCH(bool, older);
    QFETCH(QStringList, other);
    QFETCH(QString, op);
    QFETCH(QString, error);
    QFETCH(QStringList, stored);
    ENGINE_FIXTURE(db);
    if (older) {
        db.dm.reset();
        makeOlderJournal(db.dir.path());
        db.dm = std::make_unique<TDM>(db.dir.path());
    }
    Table& t = db.dm->Table3;
    DbFixture::add(t, "39");
    DbFixture::add(t, "40");
    t.last();
    Peer peer;
    QCOMPARE(peer.ask("open " + db.dir.path()), QStringLiteral("ok"));
    for (const QString& command : other)
        QCOMPARE(peer.ask(command), QStringLiteral("ok"));

    QCOMPARE(refusal(t, op, "Punkt=5"), error);
    QCOMPARE(t.state(), Dataset::State::Browse);
    QStringList now;
    const QStringList noms = DbFixture::stored(db.dm->database, tables::decrees(), "Nom");
    const QStringList punkts = DbFixture::stored(db.dm->database, tables::decrees(), "Punkt");
    for (int i = 0; i < noms.size(); ++i)
        now << noms[i] + u':' + punkts[i];
    QCOMPARE(now, stored);
    // No lock is left behind on any record.
    for (const QString& nom : noms) {
        QCOMPARE(peer.ask("edit " + nom), QStringLiteral("ok"));
        QCOMPARE(peer.ask("cancel"), QStringLiteral("ok"));
    }
}

// Another copy holds the journal file so that nobody can read it while we edit or delete (its tables keep
// the rollback journal, as on a network share): we are refused after a bounded wait, and leave the record
// as free and as stored as it was.
void TestCopies::busyTableLeavesNoLock_data() {
    QTest::addColumn<QString>("op");
    QTest::newRow("edit") << "edit";
    QTest::newRow("delete") << "delete";
}

void TestCopies::busyTableLeavesNoLock() {
    QFETCH(QString, op);
    RollbackJournal journal;
    DbFixture db;
    Table& t = db.dm->Table3;
    DbFixture::add(t, "40", {"Isp=Иванова"});
    const int limit = waiting::limit();
    waiting::setLimit(300);
    auto restore = qScopeGuard([limit] { waiting::setLimit(limit); });
    Peer holder, other;
    QCOMPARE(other.ask("rollback"), QStringLiteral("ok"));
    QCOMPARE(other.ask("open " + db.dir.path()), QStringLiteral("ok"));
    QCOMPARE(holder.ask("hold " + QDir(db.dir.path()).filePath("J3.db")), QStringLiteral("ok"));
    try {
        if (op == "edit")
            t.edit();
        else
            t.remove();
        QFAIL("a busy table was read");
    } catch (const DbError& e) {
        QVERIFY2(e.message().startsWith(busy), qPrintable(e.message()));
    }
    QCOMPARE(t.state(), Dataset::State::Browse);
    QCOMPARE(holder.ask("release"), QStringLiteral("ok"));
    QCOMPARE(other.ask("edit 40"), QStringLiteral("ok"));
    QCOMPARE(other.ask("cancel"), QStringLiteral("ok"));
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Nom"), QStringList{"40"});
    t.edit();
    QCOMPARE(t.state(), Dataset::State::Edit);
}

// On the server another copy's unfinished save holds the journal's rows: reading them never waits, so we
// show the record and begin the edit at once, while the save (or the delete) waits for the rows as long as
// a write waits on the table files and is refused with their message. Nothing of it is stored, the edit
// stays on screen for a second save, and neither a record lock nor an open transaction of ours is left.
void TestCopies::busyRowsRefuseTheWriteOnTheServer_data() {
    QTest::addColumn<QString>("op");
    QTest::newRow("edit") << "edit";
    QTest::newRow("delete") << "delete";
}

void TestCopies::busyRowsRefuseTheWriteOnTheServer() {
    QFETCH(QString, op);
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    Table& t = db.dm->Table3;
    DbFixture::add(t, "40", {"Isp=Иванова"});
    const int limit = waiting::limit();
    waiting::setLimit(300);
    auto restore = qScopeGuard([limit] { waiting::setLimit(limit); });
    Peer holder, other;
    QCOMPARE(other.ask("open " + db.dir.path()), QStringLiteral("ok"));
    QCOMPARE(holder.ask("hold " + QDir(db.dir.path()).filePath("J3.db")), QStringLiteral("ok"));
    t.refresh();
    QCOMPARE(t.fieldByName("Isp").asString(), QStringLiteral("Иванова"));
    QElapsedTimer waited;
    waited.start();
    const QString refused = refusal(t, op, "Isp=Петров");
    QVERIFY2(waited.elapsed() < 300 + 2000, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(refused, busy + QStringLiteral(", запись не сохранена"));
    QCOMPARE(t.state(), op == "edit" ? Dataset::State::Edit : Dataset::State::Browse);
    QCOMPARE(t.fieldByName("Isp").asString(),
             op == "edit" ? QStringLiteral("Петров") : QStringLiteral("Иванова"));
    QVERIFY(!static_cast<pg::PgEngine&>(db.dm->database.engine()).connection().inTransaction());
    QCOMPARE(holder.ask("release"), QStringLiteral("ok"));
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp"), QStringList{"Иванова"});
    if (op == "edit") {
        // The record stays ours until the edit ends; the same save then stores it.
        QVERIFY(other.ask("edit 40").contains("заблокирована другим пользователем"));
        t.post();
        QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp"), QStringList{"Петров"});
    }
    QCOMPARE(other.ask("edit 40"), QStringLiteral("ok"));
    QCOMPARE(other.ask("cancel"), QStringLiteral("ok"));
}

// A save sent to the server in one batch (BEGIN, the write giving back the record, later COMMIT and the
// unlock) that the server refuses, here for a key already there: the whole of it rolled back, the message
// as ever, the record still in edit or insert with its values and, when edited, still locked for us; the
// same save with the key put right stores it once, and frees the record for another copy.
void TestCopies::failedSaveOnTheServerLeavesNothing_data() {
    QTest::addColumn<bool>("inserting");
    QTest::newRow("new record") << true;
    QTest::newRow("changed record") << false;
}

void TestCopies::failedSaveOnTheServerLeavesNothing() {
    QFETCH(bool, inserting);
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    Table& t = db.dm->Table3;
    DbFixture::add(t, "7", {"Date=01.12.2026", "Isp=Иванова"});
    DbFixture::add(t, "8", {"Date=01.12.2026", "Isp=Кузнецова"});
    if (inserting) {
        t.insert();
        t.fieldByName("Date").setText("01.12.2026");
    } else {
        t.edit(); // decree 8, the one shown
    }
    t.fieldByName("Nom").setValue("7");
    t.fieldByName("Isp").setValue("Петров");
    const QString refused = [&] {
        try {
            t.post();
        } catch (const DbError& e) {
            return e.message();
        }
        return QString();
    }();
    QCOMPARE(refused, QStringLiteral("Нарушение ключа: запись «7 от 01.12.2026» уже есть в таблице «J3.db»"));
    QCOMPARE(t.state(), inserting ? Dataset::State::Insert : Dataset::State::Edit);
    QCOMPARE(t.fieldByName("Isp").asString(), QStringLiteral("Петров"));
    QVERIFY(!static_cast<pg::PgEngine&>(db.dm->database.engine()).connection().inTransaction());
    const QStringList before{"Иванова", "Кузнецова"};
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp"), before);
    Peer other;
    QCOMPARE(other.ask("open " + db.dir.path()), QStringLiteral("ok"));
    if (!inserting) QVERIFY(other.ask("edit 8").contains("заблокирована другим пользователем"));
    t.fieldByName("Nom").setValue("9");
    t.post();
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Nom"),
             inserting ? (QStringList{"7", "8", "9"}) : (QStringList{"7", "9"}));
    QCOMPARE(other.ask("edit 9"), QStringLiteral("ok"));
    QCOMPARE(other.ask("cancel"), QStringLiteral("ok"));
}

// The server ends the copy's session while a record is being edited: the save is refused with the lost
// link named and the record stays on screen as typed. The record's lock went with the session, so another
// copy may take the record meanwhile; once the server answers again the same save stores the record only
// if nobody took it and changed it: otherwise it is refused as a record locked by another copy (or one it
// deleted), the edit kept, and after the clerk cancels the record is edited again as stored.
void TestCopies::lostLinkKeepsTheEditForASecondSave_data() {
    QTest::addColumn<QStringList>("meanwhile"); // what another copy does while the link is lost
    QTest::addColumn<QString>("error");         // the second save's; "" when it stores the record
    QTest::addColumn<QStringList>("stored");    // Isp of the stored records afterwards
    const QString locked = QStringLiteral("Запись «1» таблицы «J3.db» заблокирована другим пользователем");
    const QString deleted = QStringLiteral("Запись «1» таблицы «J3.db» удалена другим пользователем");
    QTest::newRow("nobody takes the record") << QStringList{} << "" << QStringList{"Петров"};
    QTest::newRow("another copy takes it and lets it go")
        << QStringList{"edit 1", "cancel"} << "" << QStringList{"Петров"};
    QTest::newRow("another copy is editing it") << QStringList{"edit 1"} << locked << QStringList{"Иванова"};
    QTest::newRow("another copy has changed it")
        << QStringList{"edit 1", "set Isp Сидоров", "post"} << locked << QStringList{"Сидоров"};
    QTest::newRow("another copy has deleted it") << QStringList{"delete 1"} << deleted << QStringList{};
}

void TestCopies::lostLinkKeepsTheEditForASecondSave() {
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, error);
    QFETCH(QStringList, stored);
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    Table& t = db.dm->Table3;
    DbFixture::add(t, "1", {"Isp=Иванова"});
    t.edit();
    t.fieldByName("Isp").setValue("Петров");
    endSession(db.dm->database);
    try {
        t.post();
        QFAIL("saved over a lost link");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains("Связь с сервером базы данных"), qPrintable(e.message()));
    }
    QCOMPARE(t.state(), Dataset::State::Edit);
    QCOMPARE(t.fieldByName("Isp").asString(), QStringLiteral("Петров"));
    Peer other;
    QCOMPARE(other.ask("open " + db.dir.path()), QStringLiteral("ok"));
    for (const QString& command : meanwhile)
        QCOMPARE(other.ask(command), QStringLiteral("ok"));

    QString refused;
    try {
        t.post();
    } catch (const DbError& e) {
        refused = e.message();
    }
    QCOMPARE(refused, error);
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp"), stored);
    if (error.isEmpty()) {
        QCOMPARE(t.state(), Dataset::State::Browse);
        QCOMPARE(other.ask("edit 1"), QStringLiteral("ok"));
        return;
    }
    QCOMPARE(t.state(), Dataset::State::Edit);
    QCOMPARE(t.fieldByName("Isp").asString(), QStringLiteral("Петров"));
    t.cancel();
    QCOMPARE(other.ask("cancel"), QStringLiteral("ok"));
    if (stored.isEmpty()) return;
    t.edit();
    QCOMPARE(t.fieldByName("Isp").asString(), stored.first());
    QVERIFY(other.ask("edit 1").contains("заблокирована другим пользователем"));
}

// The link is lost in the middle of a bulk load (one table filled in one transaction, as a copy of a
// folder fills each): the load fails naming the lost link, the table holds none of its records, and the
// next load over the same base, its connection made anew, stores its own.
void TestCopies::lostLinkInABulkLoadKeepsNothing() {
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    Database& base = db.dm->database;
    {
        BulkLoad load(base, tables::executors());
        QVERIFY(load.add({qint64(3), QStringLiteral("Третьякова")}));
        QVERIFY(load.add({qint64(7), QStringLiteral("Седов")}));
        endSession(base);
        try {
            load.add({qint64(9), QStringLiteral("Брошенный")});
            load.commit();
            QFAIL("loaded over a lost link");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("Связь с сервером базы данных"), qPrintable(e.message()));
        }
    }
    QCOMPARE(DbFixture::stored(base, tables::executors(), "Fio"), QStringList{});
    {
        BulkLoad load(base, tables::executors());
        QVERIFY(load.add({qint64(5), QStringLiteral("Новикова")}));
        load.commit();
    }
    QCOMPARE(DbFixture::stored(base, tables::executors(), "Fio"), QStringList{"Новикова"});
}

// The link of "vedomir-base copy" is lost while it loads the decrees: the copy fails naming the lost link
// and leaves the server without any of its tables, so that it can be made again from the start.
void TestCopies::lostLinkInACopyLeavesNoTable() {
    QTemporaryDir dir;
    const QString files = dir.path() + "/files", onServer = dir.path() + "/server";
    QVERIFY(QDir().mkpath(onServer));
    if (!useEngine(QStringLiteral("server"), onServer)) QSKIP(NO_PG_SERVER);
    basefolder::create(files);
    {
        Database base(files);
        BulkLoad load(base, tables::decrees());
        QVariantList values(tables::decrees().storedFields().size());
        for (int i = 1; i <= 5000; ++i) {
            values[0] = QString::number(i);
            QVERIFY(load.add(values));
        }
        load.commit();
    }
    const auto copy = [&] {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral(VEDOMIR_BASE), {"copy", files, onServer});
        return p;
    };
    pg::Connection watch(PgTestDatabase::shared().conninfo());
    const auto first = copy();
    int loader = 0;
    while (!loader && first->state() != QProcess::NotRunning) {
        const pg::Result found = watch.exec(
            QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND "
                           "query LIKE 'INSERT INTO \"j3.db\"%ON CONFLICT DO NOTHING'"));
        if (found.rows() > 0) loader = int(found.integer(0, 0));
    }
    QVERIFY2(loader, "the copy ended before it was seen loading the decrees");
    endSession(PgTestDatabase::shared().conninfo(), loader);
    QVERIFY(first->waitForFinished(20000));
    const QString said = QString::fromUtf8(first->readAll());
    QCOMPARE(first->exitCode(), 1);
    QVERIFY2(said.contains("Связь с сервером базы данных"), qPrintable(said));
    QCOMPARE(pg::schema::existing(watch, tables::all()), QStringList{});
    QVERIFY(watch.exec(QStringLiteral("SELECT to_regclass('%1') IS NULL").arg(pg::schema::registerTable))
                .boolean(0, 0));

    const auto again = copy();
    QVERIFY(again->waitForFinished(60000));
    QVERIFY2(again->exitCode() == 0, again->readAll().constData());
    TDM copied(onServer);
    QCOMPARE(copied.Table3.recordCount(), qint64(5000));
}

// Two records numbered as a long-kept journal on the server may number them: the lock of each holds the
// other copy off that record and only that one.
void TestCopies::recordLocksOfLargeNumbers_data() {
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("second");
    QTest::newRow("2^32 apart") << qint64(5) << (qint64(1) << 32) + 5;
    QTest::newRow("beyond 2^31") << (qint64(1) << 31) + 5 << (qint64(1) << 31) + 6;
    QTest::newRow("beyond 2^47") << (qint64(1) << 47) + 5 << qint64(5);
}

void TestCopies::recordLocksOfLargeNumbers() {
    QFETCH(qint64, first);
    QFETCH(qint64, second);
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    pg::Connection admin(*pg::readServerConf(db.dir.path()));
    for (const auto& [nom, number] : {std::pair{"1", first}, std::pair{"2", second}}) {
        admin.exec(QStringLiteral("ALTER TABLE \"j3.db\" ALTER COLUMN _id RESTART WITH %1").arg(number));
        DbFixture::add(db.dm->Table3, nom);
        QCOMPARE(db.dm->Table3.fieldByName("Nom").asString(), QString::fromLatin1(nom));
    }
    TDM other(db.dir.path());
    Table& ours = db.dm->Table3;
    Table& theirs = other.Table3;
    ours.first();
    ours.edit();
    theirs.last();
    theirs.edit(); // the other record is free
    theirs.cancel();
    theirs.first();
    QVERIFY_THROWS_EXCEPTION(DbError, theirs.edit());
    ours.cancel();
    theirs.edit();
    QCOMPARE(theirs.state(), Dataset::State::Edit);
    ours.last();
    ours.edit();
    ours.fieldByName("Isp").setValue("Петров");
    ours.post();
    theirs.cancel();
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp"), (QStringList{"", "Петров"}));

    // A number the locks cannot tell apart from another is refused rather than locked as that other.
    admin.exec(QStringLiteral("ALTER TABLE \"j3.db\" ALTER COLUMN _id RESTART WITH %1")
                   .arg(first + (qint64(1) << 48)));
    DbFixture::add(ours, "3");
    try {
        ours.edit();
        QFAIL("a record beyond the locks' numbers was locked");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains("больше, чем различают блокировки сервера"), qPrintable(e.message()));
    }
    QCOMPARE(ours.state(), Dataset::State::Browse);
}

void TestCopies::killedInMidStreamKeepsEveryPost() {
    ENGINE_FIXTURE(db);
    db.dm.reset();
    int posted = 0;
    {
        Peer writer;
        QCOMPARE(writer.ask("open " + db.dir.path()), QStringLiteral("ok"));
        writer.send("posts 1000000");
        while (posted < 300) {
            const QString line = writer.answer();
            QVERIFY2(line.startsWith("posted "), qPrintable(line));
            posted = line.mid(7).toInt();
        }
        writer.killHard();
    }
    TDM dm(db.dir.path());
    QStringList noms = DbFixture::stored(dm.database, tables::decrees(), "Nom");
    QVERIFY(noms.size() >= posted);
    QSet<QString> present(noms.begin(), noms.end());
    for (int i = 1; i <= posted; ++i)
        QVERIFY2(present.contains(QString::number(i)), qPrintable(QString::number(i)));
    // Every table still reads and takes new records.
    DbFixture::add(dm.Table3, "new");
    QCOMPARE(dm.Table3.fieldByName("Nom").asString(), QStringLiteral("new"));
}

// A copy killed while the engine was writing its save into the file (its tables keep the rollback journal,
// as on a network share): the file is shorter than its header says and its journal lies beside it. The
// check and the next copy open it, and the engine rolls the save back.
void TestCopies::killedInMidSaveOpensAgain() {
    RollbackJournal journal;
    QTemporaryDir dir;
    basefolder::create(dir.path());
    {
        TDM dm(dir.path());
        DbFixture::add(dm.Table3, "1");
        DbFixture::add(dm.Table3, "2");
    }
    const QString path = QDir(dir.path()).filePath("J3.db");
    {
        Peer writer;
        QCOMPARE(writer.ask("midsave " + path), QStringLiteral("ok"));
        writer.killHard();
    }
    QVERIFY(QFileInfo(path + "-journal").size() > 0);
    // The first page, header and all, is written first: it names every page the save has made, while
    // the file holds only those written before the kill.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray header = file.read(100);
    const qint64 pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
    const quint32 pages = quint32(file.size() / pageSize + 100);
    for (int i = 0; i < 4; ++i) {
        header[28 + i] = char(pages >> (24 - 8 * i));
        header[92 + i] = header[24 + i];
    }
    file.seek(0);
    file.write(header);
    file.close();

    // The administrator's check, before any copy has opened the folder again, finds every table sound.
    for (const foldercheck::TableReport& t : foldercheck::run(dir.path(), tables::all()))
        QVERIFY2(t.problems.isEmpty(), qPrintable(t.fileName + ": " + t.problems.join(u';')));
    TDM dm(dir.path());
    QCOMPARE(DbFixture::stored(dm.database, tables::decrees(), "Nom"), (QStringList{"1", "2"}));
    DbFixture::add(dm.Table3, "3");
    QCOMPARE(dm.Table3.recordCount(), qint64(3));
}

QTEST_GUILESS_MAIN(TestCopies)
#include "tst_copies.moc"
