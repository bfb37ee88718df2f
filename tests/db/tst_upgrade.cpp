// The upgrade of a folder to the current layout, its tables in files or on the server: from each older
// layout to the current one with every record kept, and a folder left exactly as it was when the upgrade
// is refused, fails or is killed.

#include "BaseFolder.h"
#include "Collation.h"
#include "Database.h"
#include "DbError.h"
#include "DbFixture.h"
#include "LayoutSteps.h"
#include "PgSchema.h"
#include "RawTables.h"
#include "Table.h"
#include "TableFile.h"
#include "Tables.h"
#include "UpgradeLayouts.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

namespace {

// Already in alphabetical order, so the list serves both as the order of the record numbers and as
// the order under the index on Fio.
const QStringList names{"Иванов", "Петров", "Сидоров"};

// T1 holds three records; T2 held three, of which the last was deleted, so its next number is 4.
void makeTable(const QString& folder, const TableDef& def) {
    if (const auto conninfo = raw::server(folder)) {
        pg::Connection server(*conninfo);
        pg::schema::create(server, {def});
    } else {
        Database::createTableFile(folder, def);
    }
    Database db(folder);
    Table t(QStringLiteral("T"), db, def);
    t.open();
    for (int i = 0; i < names.size(); ++i) {
        t.insert();
        if (def.fileName == "T1.db") {
            t.fieldByName("Nom").setValue(QString::number(i + 1));
            // Taken by position, so the same code fills T1 whatever the layout calls its second
            // field.
            t.fieldByName(def.fields[1].name).setValue(names[i]);
            t.fieldByName("Date").setText(QStringLiteral("0%1.03.2024").arg(i + 1));
        } else {
            t.fieldByName("Naim").setValue(names[i]);
        }
        t.post();
    }
    if (def.fileName == "T2.db") {
        t.last();
        t.remove();
    }
}

QString pathOf(const QTemporaryDir& dir, const QString& file) {
    return QDir(dir.path()).filePath(file);
}

// How the upgrade's messages name a table: by the path of its file, or by its name on the server.
QString named(const QTemporaryDir& dir, const QString& engine, const QString& file) {
    return engine == u"server" ? file : QDir::toNativeSeparators(pathOf(dir, file));
}

// Each record's number and key, in the order of the numbers.
QStringList numbered(const QTemporaryDir& dir) {
    // Reads the column _id by name, so in files it suits T1 after the upgrade; before it that
    // column may not be there.
    return raw::column(dir.path(), "T1.db", "SELECT _id || ' ' || Nom FROM \"T1.db\" ORDER BY _id");
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT
private slots:
    void upgradesToTheCurrentLayout_data();
    void upgradesToTheCurrentLayout();
    void programFolderGetsItsMissingIndex_data();
    void programFolderGetsItsMissingIndex();
    void refusedOrFailedLeavesTheFolderAsItWas_data();
    void refusedOrFailedLeavesTheFolderAsItWas();
    void copiesAreToldToWaitWhileAnUpgradeWorks_data();
    void copiesAreToldToWaitWhileAnUpgradeWorks();
    void killedMidUpgradeLeavesTheFolderAsItWas_data();
    void killedMidUpgradeLeavesTheFolderAsItWas();
    void deadCopysLogKeptThroughAnUpgrade_data();
    void deadCopysLogKeptThroughAnUpgrade();
};

void TestUpgrade::upgradesToTheCurrentLayout_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("t1"); // the layout T1 is made in, "2-index" without its index, "2-number"
                                     // without its record-number column
    QTest::addColumn<QString>("t2"); // the same for T2
    QTest::addColumn<QStringList>("rebuilt"); // the tables the upgrade must rebuild
    // The row function has already filled in the engine column, so the values here begin with the
    // second column; the rows made with QTest::newRow below name their engine themselves.
    engines::each([](auto row) {
        row("layout 1") << "1"
                        << "1" << QStringList{"T1.db", "T2.db"};
        row("T1 of layout 1, T2 current") << "1"
                                          << "2" << QStringList{"T1.db"};
        row("current layout without an index") << "2-index"
                                               << "2" << QStringList{"T1.db"};
        row("current") << "2"
                       << "2" << QStringList{};
    });
    // Every table on the server has its record number.
    QTest::newRow("files: current layout without the record number") << "files"
                                                                     << "2-number"
                                                                     << "2" << QStringList{"T1.db"};
    // A server made before its texts compared as bytes and before the queries' key function.
    QTest::newRow("server: current layout with the server's own text order") << "server"
                                                                             << "2-collation"
                                                                             << "2" << QStringList{"T1.db"};
}

void TestUpgrade::upgradesToTheCurrentLayout() {
    QFETCH(QString, engine);
    QFETCH(QString, t1);
    QFETCH(QString, t2);
    QFETCH(QStringList, rebuilt);
    QTemporaryDir dir;
    if (!useEngine(engine, dir.path())) QSKIP(NO_PG_SERVER);
    // Every value but "1" starts from the second layout. The record number is left out of the
    // definition before the table is made, while the index and the text order are taken away from
    // the finished table.
    TableDef one1 = (t1 == "1" ? layouts::first() : layouts::second())[0];
    if (t1 == "2-number") one1.identityColumn.clear();
    makeTable(dir.path(), one1);
    makeTable(dir.path(), (t2 == "1" ? layouts::first() : layouts::second())[1]);
    if (t1 == "2-index") raw::dropIndex(dir.path(), "T1.db", "_key_Fio");
    // A column in the database's default collation has a null collation_name, which <> would leave
    // out of the count; IS DISTINCT FROM counts it.
    const QString texts = "SELECT count(*) FROM information_schema.columns WHERE table_name = 't1.db' AND "
                          "data_type = 'text' AND collation_name IS DISTINCT FROM 'C'";
    const QString keyFunction = "SELECT count(*) FROM pg_proc WHERE proname = 'vedomir_sortkey'";
    if (t1 == "2-collation") {
        for (const char* column : {"nom", "fio", "adres"})
            raw::serverRows(
                *raw::server(dir.path()),
                QStringLiteral("ALTER TABLE \"t1.db\" ALTER COLUMN %1 TYPE text COLLATE \"default\"")
                    .arg(QLatin1String(column)));
        // Without an argument list PostgreSQL drops a function only while its name is unique.
        raw::serverRows(*raw::server(dir.path()), "DROP FUNCTION vedomir_sortkey");
        // Shows that all three columns have really lost C, so that the count of 0 after the
        // upgrade means something.
        QCOMPARE(raw::column(dir.path(), "T1.db", texts), QStringList{"3"});
    }
    // A file's T1 may lack _id before the upgrade, so its numbers are read by SQLite's own rowid;
    // the server has no rowid and always has _id. The same query runs again afterwards, and
    // numbered() then compares _id with it.
    const QString rowid = engine == u"server" ? "_id" : "rowid";
    const QString numbers = QStringLiteral("SELECT %1 || ' ' || Nom FROM \"T1.db\" ORDER BY %1").arg(rowid);
    const QStringList rowids = raw::column(dir.path(), "T1.db", numbers);
    const QStringList before = raw::snapshot(dir.path());

    const upgrade::Result result = upgrade::run(dir.path(), layouts::second(), layouts::steps());

    QStringList done;
    for (const upgrade::TableResult& t : result.tables)
        if (t.rebuilt) done << t.fileName;
    QCOMPARE(done, rebuilt);
    QVERIFY(!result.restored);
    if (rebuilt.isEmpty()) QCOMPARE(raw::snapshot(dir.path()), before);
    QVERIFY(!upgrade::unfinished(dir.path()));
    QVERIFY(!QDir(dir.path()).exists(upgrade::copyFolder));
    QCOMPARE(raw::column(dir.path(), "T1.db", numbers), rowids);
    // Each record keeps its number, now in a column that never hands a number on.
    QCOMPARE(numbered(dir), rowids);
    // The list is the same for every row, so a dropped index must be back. _key_nom as the second
    // column settles the order of equal names.
    QCOMPARE(raw::indexColumns(dir.path(), "T1.db"), (QStringList{"_key_fio,_key_nom", "_key_nom"}));
    if (engine == u"server") {
        QCOMPARE(raw::column(dir.path(), "T1.db", texts), QStringList{"0"});
        QCOMPARE(raw::column(dir.path(), "T1.db", keyFunction), QStringList{"1"});
    }

    // The program's view: every table opens with the current definitions and holds what it held.
    Database db(dir.path());
    Table one(QStringLiteral("T1"), db, layouts::second()[0]);
    one.open();
    QStringList seen;
    for (one.first(); !one.eof(); one.next())
        seen << one.fieldByName("Nom").asString() + u' ' + one.fieldByName("Fio").asString() + u' ' +
                    one.fieldByName("Date").asString() + u'|' + one.fieldByName("Adres").asString();
    QCOMPARE(seen, (QStringList{"1 Иванов 01.03.2024|", "2 Петров 02.03.2024|", "3 Сидоров 03.03.2024|"}));
    one.setIndexName("fio");
    one.last();
    QCOMPARE(one.fieldByName("Fio").asString(), QStringLiteral("Сидоров"));
    // Compared as stored, small п (U+043F) sorts after capital С (U+0421), and the search would
    // pass all three names. It lands on Петров only if the index keys level out case.
    one.findNearest(QStringLiteral("петр"));
    QCOMPARE(one.fieldByName("Fio").asString(), QStringLiteral("Петров"));
    Table two(QStringLiteral("T2"), db, layouts::second()[1]);
    two.open();
    QCOMPARE(two.recordCount(), qint64(2));
    two.insert();
    two.fieldByName("Naim").setValue(QStringLiteral("Новый"));
    two.post();
    QCOMPARE(two.fieldByName("N").asString(), QStringLiteral("4")); // a deleted record's number stays used
    // An empty and a null string are equal here, so a field never set passes either way.
    QCOMPARE(two.fieldByName("Tel").asString(), QString());
}

void TestUpgrade::programFolderGetsItsMissingIndex_data() {
    engines::only();
}

// Uses the program's own tables and steps instead of the test layouts. A folder just made loses
// one index and nothing else, and the upgrade must still see the loss, rebuild that table alone
// and bring the index list back to the one read at the start.
void TestUpgrade::programFolderGetsItsMissingIndex() {
    QFETCH(QString, engine);
    QTemporaryDir dir;
    if (!useEngine(engine, dir.path())) QSKIP(NO_PG_SERVER);
    basefolder::create(dir.path());
    const QStringList indexes = raw::indexColumns(dir.path(), "J2.db");
    raw::dropIndex(dir.path(), "J2.db", "_key_Zaiav"); // the index Fam
    QCOMPARE(raw::indexColumns(dir.path(), "J2.db").size(), indexes.size() - 1);
    const upgrade::Result result = upgrade::run(dir.path(), tables::all(), tables::layoutSteps());
    QStringList done;
    for (const upgrade::TableResult& t : result.tables) {
        QCOMPARE(t.to, tables::layoutVersion());
        if (t.rebuilt) done << t.fileName;
    }
    QCOMPARE(done, QStringList{"J2.db"});
    QCOMPARE(raw::indexColumns(dir.path(), "J2.db"), indexes);
}

void TestUpgrade::refusedOrFailedLeavesTheFolderAsItWas_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("error"); // T1 and T2 stand for the tables as the messages name them
    engines::each([](auto row) {
        row("newer layout") << "newer"
                            << "Таблица «T2» записана более новой версией программы (версия формата 3, "
                               "эта программа знает до 2): работайте с базой новой версией программы";
        row("a field nobody declares")
            << "extra field"
            << "В таблице «T2» есть поле «Extra», которого программа не знает: обновление остановлено; папка "
               "оставлена как была";
        row("failure after the first table") << "fail"
                                             << "сбой диска; папка оставлена как была";
        // Then the copies that have it open are named (below).
        row("open in another copy") << "open"
                                    << "Таблицу «T1» открыла другая копия программы: закройте все "
                                       "копии и повторите; ";
    });
    QTest::newRow("files: damaged table") << "files"
                                          << "damaged"
                                          << "Файл таблицы «T2» повреждён: он обрезан; восстановите таблицу "
                                             "из резервной копии";
}

void TestUpgrade::refusedOrFailedLeavesTheFolderAsItWas() {
    QFETCH(QString, engine);
    QFETCH(QString, trouble);
    QFETCH(QString, error);
    QTemporaryDir dir;
    if (!useEngine(engine, dir.path())) QSKIP(NO_PG_SERVER);
    for (const TableDef& def : layouts::first())
        makeTable(dir.path(), def);
    const QString t2 = pathOf(dir, "T2.db");
    const auto server = raw::server(dir.path());
    if (trouble == "newer") {
        if (server)
            raw::serverRows(*server, "UPDATE vedomir_tables SET layout = 3 WHERE name = 't2.db'");
        else
            rawColumn(t2, "PRAGMA user_version = 3");
    }
    if (trouble == "extra field") {
        if (server)
            raw::serverRows(*server, "ALTER TABLE \"t2.db\" ADD COLUMN \"Extra\" text");
        else
            rawColumn(t2, "ALTER TABLE \"T2.db\" ADD COLUMN Extra TEXT");
    }
    if (trouble == "damaged") QFile::resize(t2, QFileInfo(t2).size() - 100);
    std::unique_ptr<Database> other;
    std::unique_ptr<Table> open;
    if (trouble == "open") {
        other = std::make_unique<Database>(dir.path());
        open = std::make_unique<Table>(QStringLiteral("T1"), *other, layouts::first()[0]);
        open->open();
    }
    const QStringList before = raw::snapshot(dir.path());
    auto failing = [&](const QString&) {
        if (trouble == "fail") throw DbError(QStringLiteral("сбой диска"));
    };
    try {
        upgrade::run(dir.path(), layouts::second(), layouts::steps(), failing);
        QFAIL("the upgrade went through");
    } catch (const DbError& e) {
        QString expected = error;
        expected.replace("«T1»", u'«' + named(dir, engine, "T1.db") + u'»');
        expected.replace("«T2»", u'«' + named(dir, engine, "T2.db") + u'»');
        if (trouble != "open") {
            QCOMPARE(e.message(), expected);
        } else {
            // The copy of this process did not announce itself in the folder's register; the server
            // names its session.
            QVERIFY2(e.message().startsWith(expected), qPrintable(e.message()));
            QVERIFY2(
                e.message().endsWith(engine == u"server"
                                         ? QStringLiteral(" (vedomir)")
                                         : QStringLiteral("кто её открыл, не записано: так бывает, пока идёт "
                                                          "проверка или резервное копирование командой "
                                                          "vedomir-base, или работает копия прежней версии "
                                                          "программы")),
                qPrintable(e.message()));
        }
    }
    QCOMPARE(raw::snapshot(dir.path()), before);
}

void TestUpgrade::copiesAreToldToWaitWhileAnUpgradeWorks_data() {
    engines::only();
}

// While an upgrade works (held by its peer process after its first table), a copy that starts and a
// second upgrade are told the base is being upgraded, by whom, and to wait; once it ends both go through.
void TestUpgrade::copiesAreToldToWaitWhileAnUpgradeWorks() {
    QFETCH(QString, engine);
    QTemporaryDir dir;
    if (!useEngine(engine, dir.path())) QSKIP(NO_PG_SERVER);
    for (const TableDef& def : layouts::first())
        makeTable(dir.path(), def);
    QProcess peer;
    peer.start(QStringLiteral(VEDOMIR_UPGRADEPEER), {"upgrade", dir.path()});
    QVERIFY(peer.waitForStarted());
    while (!peer.canReadLine())
        QVERIFY(peer.waitForReadyRead(20000));
    QCOMPARE(QString::fromUtf8(peer.readLine()).trimmed(), QStringLiteral("rebuilt T1.db"));

    const QString base = engine == u"server"
                             ? QStringLiteral("на сервере ")
                             : QStringLiteral("в папке «%1»").arg(QDir::toNativeSeparators(dir.path()));
    const QString begins = QStringLiteral("База данных %1").arg(base);
    const QString busy = QStringLiteral(" сейчас занята: её обновляет команда «vedomir-base upgrade» (");
    const QString ends = QStringLiteral("); дождитесь, когда она закончит, и повторите");
    auto toldToWait = [&](const std::function<void()>& attempt) {
        try {
            attempt();
            QFAIL("it went through while the upgrade worked");
        } catch (const DbError& e) {
            QVERIFY2(e.message().startsWith(begins) && e.message().contains(busy) &&
                         e.message().endsWith(ends),
                     qPrintable(e.message()));
            // On the table files the process of the upgrade is named; on the server, its session's.
            if (engine == u"files")
                QVERIFY2(e.message().contains(QStringLiteral("процесс %1").arg(peer.processId())),
                         qPrintable(e.message()));
        }
    };
    for (const TableDef& def : layouts::second())
        toldToWait([&] {
            Database db(dir.path());
            Table t(QStringLiteral("T"), db, def);
            t.open();
        });
    toldToWait([&] { upgrade::run(dir.path(), layouts::second(), layouts::steps()); });

    peer.write("\n\n"); // after each table
    QVERIFY(peer.waitForFinished(20000));
    QCOMPARE(peer.exitCode(), 0);
    {
        Database db(dir.path());
        Table t(QStringLiteral("T1"), db, layouts::second()[0]);
        t.open();
        QCOMPARE(t.recordCount(), qint64(names.size()));
    }
    const upgrade::Result again = upgrade::run(dir.path(), layouts::second(), layouts::steps());
    for (const upgrade::TableResult& r : again.tables)
        QVERIFY(!r.rebuilt);
}

void TestUpgrade::killedMidUpgradeLeavesTheFolderAsItWas_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("after"); // the table after whose rebuild the upgrade is killed
    engines::each([](auto row) {
        row("after the first table") << "T1.db";
        // Both tables are rebuilt by then but the run has not ended, so it must still be undone as
        // a whole.
        row("after the last table") << "T2.db";
    });
}

void TestUpgrade::killedMidUpgradeLeavesTheFolderAsItWas() {
    QFETCH(QString, engine);
    QFETCH(QString, after);
    QTemporaryDir dir;
    if (!useEngine(engine, dir.path())) QSKIP(NO_PG_SERVER);
    for (const TableDef& def : layouts::first())
        makeTable(dir.path(), def);
    const QStringList before = raw::snapshot(dir.path());

    QProcess peer;
    peer.start(QStringLiteral(VEDOMIR_UPGRADEPEER), {"upgrade", dir.path()});
    QVERIFY(peer.waitForStarted());
    QString said;
    while (said != "rebuilt " + after) {
        while (!peer.canReadLine())
            QVERIFY2(peer.waitForReadyRead(20000), qPrintable(said));
        said = QString::fromUtf8(peer.readLine()).trimmed();
        if (said != "rebuilt " + after) peer.write("\n");
    }
    peer.kill(); // SIGKILL, or TerminateProcess on Windows
    peer.waitForFinished();

    if (engine == u"server") {
        // The server rolled the upgrade's one transaction back with the killed session.
        QCOMPARE(raw::snapshot(dir.path()), before);
    } else {
        QVERIFY(upgrade::unfinished(dir.path()));
        try {
            Database db(dir.path());
            QFAIL("the folder opened");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), tablefile::upgradeUnfinished(QDir::toNativeSeparators(dir.path())));
        }
        // Undone under the first layout: nothing left to rebuild, every byte as before.
        const upgrade::Result undone = upgrade::run(dir.path(), layouts::first(), {});
        QVERIFY(undone.restored);
        for (const upgrade::TableResult& t : undone.tables)
            QVERIFY(!t.rebuilt);
        QCOMPARE(raw::snapshot(dir.path()), before);
    }
    // And the upgrade run again goes through.
    upgrade::run(dir.path(), layouts::second(), layouts::steps());
    QCOMPARE(raw::column(dir.path(), "T1.db", "SELECT Fio FROM \"T1.db\" ORDER BY _id"), names);
}

void TestUpgrade::deadCopysLogKeptThroughAnUpgrade_data() {
    QTest::addColumn<bool>("fails"); // the upgrade fails once it rebuilt the table
    QTest::newRow("upgraded") << false;
    QTest::newRow("failed and put back") << true;
}

// A copy that died leaves its last save in the table's log, not yet in the file: the upgrade keeps it,
// whether it rebuilds the table or puts its copy back.
void TestUpgrade::deadCopysLogKeptThroughAnUpgrade() {
    QFETCH(bool, fails);
    QTemporaryDir dir;
    for (const TableDef& def : layouts::first())
        makeTable(dir.path(), def);
    const QString t1 = pathOf(dir, "T1.db");
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(t1.toUtf8().constData(), &db), SQLITE_OK);
    collation::registerOn(db);
    // As a copy killed after its save: the log is neither folded back nor removed when it closes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    QCOMPARE(
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; INSERT INTO \"T1.db\" (Nom, Fam) VALUES ('7', 'Петров')",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    QVERIFY(QFileInfo(t1 + "-wal").size() > 0);
    auto failing = [&](const QString&) {
        if (fails) throw DbError(QStringLiteral("сбой диска"));
    };
    try {
        upgrade::run(dir.path(), layouts::second(), layouts::steps(), failing);
        QVERIFY(!fails);
    } catch (const DbError& e) {
        QVERIFY2(fails, qPrintable(e.message()));
    }
    QCOMPARE(rawColumn(t1, "SELECT " + QString(fails ? "Fam" : "Fio") + " FROM \"T1.db\" WHERE Nom = '7'"),
             QStringList{"Петров"});
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
