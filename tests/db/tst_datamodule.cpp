// The data module over a folder: start-up failures that leave the folder untouched, and the control queries.

#include "ClerkRole.h"
#include "DateFormat.h"
#include "DbError.h"
#include "DbFixture.h"
#include "FolderCheck.h"
#include "LayoutSteps.h"
#include "Peer.h"
#include "PgConnection.h"
#include "PgEngine.h"
#include "Upgrade.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Names, sizes and modification times of everything in a folder.
QStringList snapshot(const QString& folder) {
    // Only the folder's own level is listed, hidden files included, and file contents are not
    // read: a file rewritten with the same size shows by its modification time. Two lists can be
    // compared directly because Qt sorts the entries by name unless told otherwise.
    QStringList out;
    for (const QFileInfo& f :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        out << QStringLiteral("%1 %2 %3")
                   .arg(f.fileName())
                   .arg(f.size())
                   .arg(f.lastModified().toMSecsSinceEpoch());
    return out;
}

QString clerksGroup(pg::Connection& admin) {
    return ClerkRole::clerksGroup(admin);
}

} // namespace

// Qt Test runs each private slot as a test, once for every row that the slot of the same name
// ending in _data adds. Each test builds its own folder or fixture, so none relies on what another
// left behind and they can run singly. Tests on the server skip themselves when the fixture is not
// ready.
class TestDataModule : public QObject {
    Q_OBJECT

private slots:
    void opensEveryTable_data() { engines::only(); }
    void opensEveryTable();
    void startUpOnTheServerTakesAHandfulOfRoundTrips();
    void startupFailures_data();
    void startupFailures();
    void serverStartupFailures_data();
    void serverStartupFailures();
    void clerkOfTheGroupWorks_data();
    void clerkOfTheGroupWorks();
    void databaseIsClosedToRolesOutsideTheGroup();
    void controlQueries_data();
    void controlQueries();
    void querySqlIsStoredUnchanged_data() { engines::only(); }
    void querySqlIsStoredUnchanged();
    void unknownParameterFails_data() { engines::only(); }
    void unknownParameterFails();
    void queryIsReadOnly_data() { engines::only(); }
    void queryIsReadOnly();
};

void TestDataModule::opensEveryTable() {
    ENGINE_FIXTURE(db);
    // Browse is the state of an open table with no edit under way, so this shows that the
    // constructor alone opened all seven; the table's name is printed if one is not.
    for (Table* t : {&db.dm->Table3, &db.dm->Table2, &db.dm->Table4, &db.dm->Table5, &db.dm->Table6,
                     &db.dm->Table7, &db.dm->Table8})
        QVERIFY2(t->state() == Dataset::State::Browse, qPrintable(t->name()));
    // Starting the module runs no control query: Query1 has no result until a caller passes its
    // parameters to run().
    QCOMPARE(db.dm->Query1.state(), Dataset::State::Closed);
    // The field counts pin the layouts of these two tables, so a column added or dropped has to be
    // matched here.
    QCOMPARE(db.dm->Table2.fields().size(), size_t(20));
    QCOMPARE(db.dm->Table3.fields().size(), size_t(19));
    QCOMPARE(db.dm->DataSource3.dataset(), &db.dm->Table3);
    QVERIFY(db.dm->Table4.fieldByName("Nom").readOnly());
}

// Over a link of some milliseconds each round trip of the start-up is felt: one for the session's settings,
// one for the lock wait, one for every table's columns at once, and one for each table opened (its lock
// and its first record together).
void TestDataModule::startUpOnTheServerTakesAHandfulOfRoundTrips() {
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    // The fixture has already started a module of its own. It is closed before the counter is
    // read, so that the difference covers one complete start-up and nothing else.
    db.dm.reset();
    const qint64 before = pg::Connection::allRoundTrips();
    db.dm = std::make_unique<TDM>(db.dir.path());
    const qint64 trips = pg::Connection::allRoundTrips() - before;
    // With seven tables the limit is 7 + 3 = 10 trips: one for each table opened, plus the
    // settings, the lock wait and the columns. Another table opened at start-up raises this
    // number; another query for each table would break the limit.
    const int opened = 7; // every table but the one only the control queries read
    QVERIFY2(trips <= opened + 3, qPrintable(QString::number(trips)));
    QCOMPARE(db.dm->Table3.state(), Dataset::State::Browse);
}

// The damage is an operation and, after the first space, the file it is done to: "remove Org.db"
// removes Org.db. "folder" stands alone because it concerns no single file.
void TestDataModule::startupFailures_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("error"); // the start of the message
    QTest::newRow("missing folder") << "folder"
                                    << "Папка базы данных «";
    QTest::newRow("missing table file") << "remove Org.db"
                                        << "Не найден файл таблицы «Org.db» в папке";
    // This row and the next two share the start of the message. The test thus requires that the
    // file is refused with a message about a file, but not which reason is given.
    QTest::newRow("not a table") << "text Isp.db"
                                 << "Файл «";
    QTest::newRow("old format table") << "paradox J2.db"
                                      << "Файл «";
    QTest::newRow("another program's database") << "sqlite Tip.db"
                                                << "Файл «";
    QTest::newRow("held exclusively") << "exclusive Rez.db"
                                      << "Таблица «";
}

// Makes a sound base, damages one thing in it, then expects the module's constructor to throw
// DbError and the folder to look exactly as it did after the damage.
void TestDataModule::startupFailures() {
    QFETCH(QString, damage);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QString folder = dir.path();
    basefolder::create(folder);
    // The file's path is worked out here from the sound folder, before the "folder" case changes
    // the variable to a path that does not exist.
    const QString op = damage.section(u' ', 0, 0), file = QDir(folder).filePath(damage.section(u' ', 1));
    // Declared after the temporary folder, the holder is destroyed before that folder is removed,
    // and it lives through the whole start-up attempt.
    Peer holder;
    if (op == "folder") folder += "/none";
    // For "remove" this is all the damage. The other cases put a wrong file in the same place, and
    // the sound one must go first because QFile::copy refuses to overwrite an existing file.
    if (op != "folder" && op != "exclusive") QVERIFY(QFile::remove(file));
    if (op == "text" || op == "paradox") {
        // The file object lives only in this block, so its bytes are flushed and the file closed
        // before the snapshot and the start-up.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length 8 is given because the bytes contain zeros, at which a plain C string would
        // end. Repeated 64 times they make a file of 512 bytes.
        f.write(op == "text" ? QByteArray("Это не таблица\n")
                             : QByteArray("\x1a\x00\x00\x08\x00\x00\x00\x00", 8).repeated(64));
    }
    if (op == "sqlite") {
        QFile::copy(QDir(folder).filePath("Isp.db"), file); // a database file, but not this table
    }
    if (op == "exclusive") QCOMPARE(holder.ask("exclusive " + file), QStringLiteral("ok"));
    // Taken after the damage and after the exclusive hold, so that any difference found later
    // comes from the start-up itself.
    const QStringList before = snapshot(folder);
    try {
        TDM dm(folder);
        // QFAIL records the failure and leaves the test, so the comparison below is reached after
        // a refusal only.
        QFAIL("the data module opened");
    } catch (const DbError& e) {
        QVERIFY2(e.message().startsWith(error), qPrintable(e.message()));
    }
    // A refused start-up must not replace the missing or foreign file, nor leave a new file beside
    // the tables.
    QCOMPARE(snapshot(folder), before);
}

// A folder whose server.conf names the tests' server, the data module started on it after the damage.
void TestDataModule::serverStartupFailures_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("error"); // a part of the message
    QTest::newRow("server not reached") << "unreachable"
                                        << "Не удалось подключиться к серверу базы данных «/nonexistent";
    QTest::newRow("password in server.conf") << "password"
                                             << "пароль";
    QTest::newRow("no tables on the server")
        << "empty"
        << "нет таблиц программы: создайте их командой vedomir-base create";
    // The message names the table as the program spells it, Rez.db, while the test looks up its
    // number on the server under the lower-case name.
    QTest::newRow("held for maintenance")
        << "maintenance"
        << "Таблица «Rez.db» закрыта другим пользователем на обслуживание базы";
    // The %1 is filled in by the test with the name of the clerks' group, which is known only once
    // there is a connection to the server.
    QTest::newRow("clerk outside the group")
        << "outsider"
        << "не входит в группу «%1» пользователей программы на сервере базы данных «";
}

void TestDataModule::serverStartupFailures() {
    QFETCH(QString, damage);
    QFETCH(QString, error);
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    // The fixture's own module is closed first: it has the tables open, and would stand in the way
    // of the exclusive lock and of dropping the schema.
    db.dm.reset();
    const QString confPath = QDir(db.dir.path()).filePath(QLatin1String(pg::serverConfName));
    QFile conf(confPath);
    QVERIFY(conf.open(QIODevice::ReadOnly));
    const QString conninfo = QString::fromUtf8(conf.readAll()).trimmed();
    conf.close();
    // The lambda must return nothing, because QVERIFY leaves it by a plain return. Closing the
    // file at the end puts the new text on disk before the module reads it.
    auto rewrite = [&](const QString& text) {
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(text.toUtf8());
        conf.close();
    };
    // Connects with the original settings before any rewrite, so the damage can be done on the
    // server whatever server.conf says afterwards. It stays open until the test ends, and with it
    // the maintenance lock.
    pg::Connection other(conninfo);
    if (damage == "unreachable") rewrite(QStringLiteral("host=/nonexistent port=5432 dbname=none"));
    if (damage == "password") rewrite(conninfo + QStringLiteral(" password=secret"));
    // The database itself stays and still accepts connections; only its tables are gone. This
    // tells "no tables" apart from "server not reached".
    if (damage == "empty") other.exec(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public"));
    if (damage == "maintenance") {
        const auto number =
            other.exec(QStringLiteral("SELECT number FROM vedomir_tables WHERE name = 'rez.db'"));
        // A lock is a pair of numbers: the table's and, here, 0, which stands for the table as a
        // whole. While it is held no module can open Rez.db.
        QVERIFY(other.tryLock(qint32(number.integer(0, 0)), 0));
    }
    // Declared after the connection it was made with, so the role object is destroyed while that
    // connection is still open. Other cases make no role.
    std::optional<ClerkRole> outsider;
    if (damage == "outsider") {
        outsider.emplace(other, false);
        rewrite(conninfo + QStringLiteral(" user=") + outsider->name);
        error = error.arg(clerksGroup(other));
    }
    try {
        TDM dm(db.dir.path());
        QFAIL("the data module opened");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains(error), qPrintable(e.message()));
    }
}

// The server's tables as the administrator's `create` made them, or made before they were granted to the
// group of clerks (their rights taken back, or no group at all), then upgraded by the administrator.
void TestDataModule::clerkOfTheGroupWorks_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("granted"); // the tables whose rights the upgrade says it gave back
    QStringList all;
    // The names are kept in the order of tables::all(), since the test compares them as a list
    // with what the upgrade reports.
    for (const TableDef& def : tables::all())
        all << def.fileName;
    QTest::newRow("made by create") << "" << QStringList{};
    // Every %1 is replaced by the group's name already in double quotes, so the statements must
    // not add quotes of their own.
    QTest::newRow("rights taken back") << "REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %1; REVOKE ALL ON "
                                          "ALL SEQUENCES IN SCHEMA public FROM %1; REVOKE ALL ON SCHEMA "
                                          "public FROM %1"
                                       << all;
    // One missing right is enough for the upgrade to report the table, and the tables whose rights
    // are whole must not be reported with it.
    QTest::newRow("right on one table taken back")
        << "REVOKE SELECT ON \"org.db\" FROM %1" << QStringList{"Org.db"};
    // DROP OWNED comes first because PostgreSQL refuses to drop a role that still has rights on
    // objects of the database.
    QTest::newRow("no group") << "DROP OWNED BY %1; DROP ROLE %1" << all;
}

// A clerk's own login role, given the program's group of clerks by the administrator, works with every table:
// reads, new records (numbered by the tables' sequences), changes, deletions and the control queries. On
// tables the group has no rights on the clerk is refused until the administrator's `upgrade` grants them.
void TestDataModule::clerkOfTheGroupWorks() {
    QFETCH(QString, before);
    QFETCH(QStringList, granted);
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    db.dm.reset();
    const QString conninfo = *pg::readServerConf(db.dir.path());
    pg::Connection admin(conninfo);
    // The file object goes out of scope at the end of the lambda, which closes it, so whatever
    // reads server.conf next sees the whole new text.
    const auto use = [&](const QString& text) {
        QFile conf(QDir(db.dir.path()).filePath(QLatin1String(pg::serverConfName)));
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(text.toUtf8());
    };
    if (!before.isEmpty()) admin.exec(before.arg(u'"' + clerksGroup(admin) + u'"'));
    std::optional<ClerkRole> clerk;
    // Without the group a clerk cannot be made its member, so for the "no group" row the role is
    // made further down, after the upgrade.
    if (!before.contains("DROP ROLE")) {
        clerk.emplace(admin, true);
        use(conninfo + QStringLiteral(" user=") + clerk->name);
    }
    if (!before.isEmpty()) {
        if (clerk) {
            // Here server.conf already names the clerk. The refusal has to tell what to do about
            // it, so the test looks for the upgrade command in the message.
            try {
                TDM dm(db.dir.path());
                QFAIL("the data module opened");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains("обновить базу командой vedomir-base upgrade"),
                         qPrintable(e.message()));
            }
            // The clerk's own check says it may not read what its group was refused.
            for (const foldercheck::TableReport& r : foldercheck::run(db.dir.path(), tables::all()))
                if (granted.contains(r.fileName))
                    QCOMPARE(r.problems.value(0),
                             QStringLiteral("роль «%1» не может читать таблицу, и проверить "
                                            "её нельзя: проверку запускает администратор, "
                                            "владелец базы")
                                 .arg(clerk->name));
        }
        // Back to the administrator's settings: the upgrade is run by the owner of the base, not
        // by the clerk.
        use(conninfo);
        QStringList given;
        for (const upgrade::TableResult& t :
             upgrade::run(db.dir.path(), tables::all(), tables::layoutSteps()).tables)
            if (t.granted) given << t.fileName;
        // Compares both ways: a table left without its rights and a table reported although it
        // lacked nothing both fail. For "right on one table taken back" the list is just Org.db.
        QCOMPARE(given, granted);
        if (!clerk) clerk.emplace(admin, true);
        use(conninfo + QStringLiteral(" user=") + clerk->name);
    }
    {
        TDM dm(db.dir.path());
        // Proves that the module works under the clerk's role. Under the owner's, everything below
        // would succeed without showing anything about the group's rights. The cast holds because
        // this fixture is on the server.
        QCOMPARE(static_cast<pg::PgEngine&>(dm.database.engine())
                     .connection()
                     .exec(QStringLiteral("SELECT current_user"))
                     .text(0, 0),
                 clerk->name);
        for (Table* t :
             {&dm.Table2, &dm.Table3, &dm.Table4, &dm.Table5, &dm.Table6, &dm.Table7, &dm.Table8}) {
            t->insert();
            // Fills the first field that is not numbered automatically and stops there; the
            // AutoInc field is left to the table's sequence, which the clerk needs a right to use.
            for (const auto& f : t->fields())
                if (f->type() != FieldType::AutoInc) {
                    f->setText(QStringLiteral("1"));
                    break;
                }
            t->post();
            // Takes the record through editing and saving as well, which needs other rights on the
            // server than inserting it did.
            t->edit();
            t->post();
        }
        // Table3 now holds "1" from the loop, with no control date, and "2", due 01.12.2026. For
        // 22.12.2026 Query6 finds "2" alone, as a comparison with an empty date selects nothing.
        DbFixture::add(dm.Table3, "2", {"Isp=Петров", "Control=01.12.2026"});
        dm.Query6.run({{"D", QDate(2026, 12, 22)}});
        QCOMPARE(dm.Query6.fieldByName("Nom").asString(), QStringLiteral("2"));
        // The record just added is the current one, so "2" is deleted and "1" must be all that is
        // left in storage.
        dm.Table3.remove();
        QCOMPARE(DbFixture::stored(dm.database, tables::decrees(), "Nom"), QStringList{"1"});
    }
}

// Any login role of the server could connect to a database left with PUBLIC's rights and take the tables'
// open lock or a record's, shutting every clerk out: the database made by create is closed to roles
// outside the group, the check names it when it was opened again, a role that does not own it cannot
// upgrade it, and the owner's upgrade closes it and says so.
void TestDataModule::databaseIsClosedToRolesOutsideTheGroup() {
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    db.dm.reset();
    const QString conninfo = *pg::readServerConf(db.dir.path());
    pg::Connection admin(conninfo);
    const QString database = admin.database(), group = clerksGroup(admin);
    ClerkRole outsider(admin, false), clerk(admin, true);
    const auto use = [&](const QString& text) {
        QFile conf(QDir(db.dir.path()).filePath(QLatin1String(pg::serverConfName)));
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(text.toUtf8());
    };
    // The attempt is made with a bare connection and not with the module, so the refusal is shown
    // to come on connecting. Only the first line of the message is compared.
    const auto outsiderRefused = [&] {
        try {
            pg::Connection(conninfo + QStringLiteral(" user=") + outsider.name);
            QFAIL("a role outside the group connected");
        } catch (const DbError& e) {
            QCOMPARE(
                e.message().section(u'\n', 0, 0),
                QStringLiteral("Роль «%1» не входит в группу «%2» пользователей программы на сервере базы "
                               "данных %3: попросите администратора сервера включить её в группу (GRANT "
                               "\"%2\" TO \"%1\").")
                    .arg(outsider.name, group, admin.serverName()));
        }
    };
    // The check reports trouble with the database itself under an entry that has the database's
    // name in place of a table's file name. An empty list means that the database is closed to
    // outsiders.
    const auto openToAll = [&] {
        QStringList named;
        for (const foldercheck::TableReport& r : foldercheck::run(db.dir.path(), tables::all()))
            if (r.fileName == database) named << r.problems;
        return named;
    };
    outsiderRefused();
    QCOMPARE(openToAll(), QStringList{});

    // Brings back the rights that let any role of the server in, so that the check, the clerk's
    // attempt and the owner's upgrade below meet an open database.
    admin.exec(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE \"%1\" TO PUBLIC").arg(database));
    {
        // What the closure keeps out: the tables shut for every clerk by one stranger's lock.
        pg::Connection stranger(conninfo + QStringLiteral(" user=") + outsider.name);
        // The same role that was refused a moment ago now connects and gets a whole table's lock,
        // that of table 1. The block then ends its connection, before the upgrades are tried.
        QVERIFY(stranger.tryLock(1, 0));
    }
    QCOMPARE(openToAll(),
             QStringList{QStringLiteral("база «%1» открыта всем ролям сервера (права CONNECT, TEMPORARY у "
                                        "PUBLIC): любая роль может подключиться и закрыть таблицы программы "
                                        "для всех; закройте её командой vedomir-base upgrade")
                             .arg(database)});
    // The clerk belongs to the group and may use the tables, but does not own the database, and
    // ownership is what the upgrade asks for.
    use(conninfo + QStringLiteral(" user=") + clerk.name);
    try {
        upgrade::run(db.dir.path(), tables::all(), tables::layoutSteps());
        QFAIL("a clerk upgraded the base");
    } catch (const DbError& e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Роль «%1» не владеет базой «%2» на сервере базы данных %3: таблицы "
                                "базы создаёт, переносит, обновляет и восстанавливает её "
                                "владелец, роль «%4»; запустите команду от её имени")
                     .arg(clerk.name, database, admin.serverName(), admin.role()));
    }
    // The refused upgrade changed nothing: the database is still reported as open. This check runs
    // under the clerk's role, so the warning is not for the owner alone.
    QCOMPARE(openToAll().size(), 1);
    use(conninfo);
    const upgrade::Result result = upgrade::run(db.dir.path(), tables::all(), tables::layoutSteps());
    QCOMPARE(result.closed,
             QStringLiteral("база «%1» закрыта для ролей сервера вне группы «%2»").arg(database, group));
    // Only the database's rights had been changed, so the upgrade must not claim to have given
    // back rights on any table.
    for (const upgrade::TableResult& t : result.tables)
        QVERIFY2(!t.granted, qPrintable(t.fileName));
    outsiderRefused();
    QCOMPARE(openToAll(), QStringList{});
}

// Today is 22.12.2026 for these cases: control dates before, on and after it, and none.
void TestDataModule::controlQueries_data() {
    // The rows below stream four values for these five columns; the engine's value is put in by
    // row() itself, which is called once for each case on each engine.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("executor");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("selected");
    engines::each([&](auto row) {
        // Of the four records the test adds, "1" is due on 01.12 and "2" on 22.12 itself, so both
        // are selected; "3" is due a day later and "4" has no date.
        row("decrees due") << "Query6"
                           << ""
                           << "22.12.2026" << QStringList{"1", "2"};
        row("before every control date") << "Query6"
                                         << ""
                                         << "01.01.2020" << QStringList{};
        row("decrees due of one executor") << "Query7"
                                           << "Петров"
                                           << "22.12.2026" << QStringList{"2"};
        // The late date lets "2" and "3" through, so only the executor's name can keep them out: a
        // comparison that ignored case would select both.
        row("executor matches exactly") << "Query7"
                                        << "петров"
                                        << "31.12.2030" << QStringList{};
        // The quotes must arrive as part of the name sought. Pasted into the SQL text, they would
        // turn the condition into one that is true for other executors' records.
        row("a value is never SQL") << "Query7"
                                    << "x' OR '1'='1"
                                    << "31.12.2030" << QStringList{};
        row("letters due") << "Query3"
                           << ""
                           << "22.12.2026" << QStringList{"1", "2"};
        row("letters due of one executor") << "Query5"
                                           << "Иванова"
                                           << "22.12.2026" << QStringList{"1"};
        row("administration journal") << "Query1"
                                      << ""
                                      << "22.12.2026" << QStringList{"1", "2"};
        row("administration journal of one executor") << "Query2"
                                                      << "Петров"
                                                      << "22.12.2026" << QStringList{"2"};
    });
}

void TestDataModule::controlQueries() {
    QFETCH(QString, query);
    QFETCH(QString, executor);
    QFETCH(QString, date);
    QFETCH(QStringList, selected);
    ENGINE_FIXTURE(db);
    // The module does not open this table at start-up, so the test opens its own on the module's
    // database to be able to add records.
    Table j1("J1", db.dm->database, tables::adminJournal());
    j1.open();
    // The same four records go into all three tables the queries read, so one set of expected
    // numbers serves for every query.
    for (Table* t : {&db.dm->Table3, &db.dm->Table2, &j1}) {
        DbFixture::add(*t, "1", {"Isp=Иванова", "Control=01.12.2026"});
        DbFixture::add(*t, "2", {"Isp=Петров", "Control=22.12.2026"});
        DbFixture::add(*t, "3", {"Isp=Петров", "Control=23.12.2026"});
        DbFixture::add(*t, "4", {"Isp=Петров"});
    }
    const std::map<QString, Query*> queries{{"Query1", &db.dm->Query1}, {"Query2", &db.dm->Query2},
                                            {"Query3", &db.dm->Query3}, {"Query5", &db.dm->Query5},
                                            {"Query6", &db.dm->Query6}, {"Query7", &db.dm->Query7}};
    Query* q = queries.at(query);
    QList<QPair<QString, QVariant>> params;
    // The parameter is passed only to the queries that have it, since a query refuses one that its
    // SQL does not mention. An empty executor in the row means there is none.
    if (!executor.isEmpty()) params.append({"I", executor});
    // Query3 calls its date parameter K, the others call it D.
    params.append({query == "Query3" ? "K" : "D", dateformat::parse(date)});
    q->run(params);
    QStringList noms;
    for (q->first(); !q->isEmpty() && !q->eof(); q->next()) {
        noms << q->fieldByName("Nom").asString();
        QCOMPARE(q->fieldByName("Control").type(), FieldType::Date);
    }
    // The rows are compared as a set: the test does not require any order from the queries.
    noms.sort();
    QCOMPARE(noms, selected);
    // Checked after the loop, so it also holds for the rows that select nothing: the fields are
    // known even when the result is empty.
    QCOMPARE(q->fieldByName("Fabula").type(), FieldType::Memo);
}

void TestDataModule::querySqlIsStoredUnchanged() {
    ENGINE_FIXTURE(db);
    // Compared line by line with every space, the trailing ones after the semicolon included: the
    // text that sql() returns must not be tidied up or rewritten for the engine.
    QCOMPARE(db.dm->Query2.sql(),
             (QStringList{"SELECT Nom, J1.\"Date\", Nom_a, Date_a, Rez_a, Nom_org, Date_org, Fabula, Isp, "
                          "Rez, Arh, Control, Nom_isx",
                          "FROM \"J1.DB\" J1", "WHERE  (Isp=:I) and", "                (Control<=:D);  "}));
    QCOMPARE(db.dm->Query6.sql().last(), QStringLiteral("WHERE(Control<=:D);"));
    QCOMPARE(db.dm->Query5.sql().last(), QStringLiteral("     (Control<=:D);"));
    QCOMPARE(db.dm->Query7.sql().last(), QStringLiteral("               (Control<=:D);"));
    db.dm->Query5.run({{"I", "x"}, {"D", QDate(2026, 12, 22)}});
    QStringList names;
    for (const auto& f : db.dm->Query5.fields())
        names << f->name();
    // The result has the plain column names in the order of the query, so code that looks a field
    // up by name can use the same name as for the table.
    QCOMPARE(names, (QStringList{"Nom", "Date", "Nom_a", "Date_a", "Rez_a", "Nom_org", "Date_org", "Fabula",
                                 "Isp", "Rez", "Arh", "Control", "Nom_isx"}));
    QCOMPARE(db.dm->Query5.fieldByName("Date_org").size(), 75);
}

void TestDataModule::unknownParameterFails() {
    ENGINE_FIXTURE(db);
    try {
        // The SQL of Query6 has :D but no :I. The extra parameter must be refused by name even
        // though the one that is needed is there.
        db.dm->Query6.run({{"I", "Петров"}, {"D", QDate(2026, 12, 22)}});
        QFAIL("an unknown parameter was accepted");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("Query6: Параметр «I» в запросе не найден"));
    }
    // The refusal comes before a result is opened, so the query is left closed and not half run.
    QCOMPARE(db.dm->Query6.state(), Dataset::State::Closed);
}

void TestDataModule::queryIsReadOnly() {
    ENGINE_FIXTURE(db);
    // A record that is due gives the query a current row, so the refusal to edit cannot be put
    // down to an empty result.
    DbFixture::add(db.dm->Table3, "1", {"Control=01.12.2026"});
    db.dm->Query6.run({{"D", QDate(2026, 12, 22)}});
    try {
        db.dm->Query6.edit();
        QFAIL("a query result was edited");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("Query6: Cannot modify a read-only dataset"));
    }
}

// The tests need no windows, so the program runs without a display. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
