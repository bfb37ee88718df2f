// The upgrade of a folder to the current layout: from each older layout to the current one with every
// record kept, and a folder left exactly as it was when the upgrade is refused, fails or is killed.

#include "BaseFolder.h"
#include "Database.h"
#include "DbError.h"
#include "LayoutSteps.h"
#include "RawSqlite.h"
#include "Table.h"
#include "TableFile.h"
#include "Tables.h"
#include "UpgradeLayouts.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

const QStringList names{"Иванов", "Петров", "Сидоров"};

// Every file under the folder with a digest of its bytes.
QStringList snapshot(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out << QDir(folder).relativeFilePath(path) + u' ' +
                   QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
    }
    out.sort();
    return out;
}

// T1 holds three records; T2 held three, of which the last was deleted, so its next number is 4.
void makeTable(const QString& folder, const TableDef& def) {
    Database::createTableFile(folder, def);
    Database db(folder);
    Table t(QStringLiteral("T"), db, def);
    t.open();
    for (int i = 0; i < names.size(); ++i) {
        t.insert();
        if (def.fileName == "T1.db") {
            t.fieldByName("Nom").setValue(QString::number(i + 1));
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

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT
private slots:
    void upgradesToTheCurrentLayout_data();
    void upgradesToTheCurrentLayout();
    void programFolderGetsItsMissingIndex();
    void refusedOrFailedLeavesTheFolderAsItWas_data();
    void refusedOrFailedLeavesTheFolderAsItWas();
    void killedMidUpgradeLeavesTheFolderAsItWas_data();
    void killedMidUpgradeLeavesTheFolderAsItWas();
};

void TestUpgrade::upgradesToTheCurrentLayout_data() {
    QTest::addColumn<QString>("t1"); // the layout T1 is made in, "2-index" without its index, "2-number"
                                     // without its record-number column
    QTest::addColumn<QString>("t2"); // the same for T2
    QTest::addColumn<QStringList>("rebuilt"); // the tables the upgrade must rebuild
    QTest::newRow("layout 1") << "1"
                              << "1" << QStringList{"T1.db", "T2.db"};
    QTest::newRow("T1 of layout 1, T2 current") << "1"
                                                << "2" << QStringList{"T1.db"};
    QTest::newRow("current layout without an index") << "2-index"
                                                     << "2" << QStringList{"T1.db"};
    QTest::newRow("current layout without the record number") << "2-number"
                                                              << "2" << QStringList{"T1.db"};
    QTest::newRow("current") << "2"
                             << "2" << QStringList{};
}

void TestUpgrade::upgradesToTheCurrentLayout() {
    QFETCH(QString, t1);
    QFETCH(QString, t2);
    QFETCH(QStringList, rebuilt);
    QTemporaryDir dir;
    TableDef one1 = (t1 == "1" ? layouts::first() : layouts::second())[0];
    if (t1 == "2-number") one1.identityColumn.clear();
    makeTable(dir.path(), one1);
    makeTable(dir.path(), (t2 == "1" ? layouts::first() : layouts::second())[1]);
    if (t1 == "2-index") rawColumn(pathOf(dir, "T1.db"), "DROP INDEX \"T1.db.fio\"");
    const QStringList rowids = rawColumn(pathOf(dir, "T1.db"), "SELECT rowid || ' ' || Nom FROM \"T1.db\"");
    const QStringList before = snapshot(dir.path());

    const upgrade::Result result = upgrade::run(dir.path(), layouts::second(), layouts::steps());

    QStringList done;
    for (const upgrade::TableResult& t : result.tables)
        if (t.rebuilt) done << t.fileName;
    QCOMPARE(done, rebuilt);
    QVERIFY(!result.restored);
    if (rebuilt.isEmpty()) QCOMPARE(snapshot(dir.path()), before);
    QVERIFY(!upgrade::unfinished(dir.path()));
    QVERIFY(!QDir(dir.path()).exists(upgrade::copyFolder));
    QCOMPARE(rawColumn(pathOf(dir, "T1.db"), "SELECT rowid || ' ' || Nom FROM \"T1.db\""), rowids);
    // Each record keeps its number, now in a column that never hands a number on.
    QCOMPARE(rawColumn(pathOf(dir, "T1.db"), "SELECT _id || ' ' || Nom FROM \"T1.db\""), rowids);
    QCOMPARE(rawColumn(pathOf(dir, "T1.db"), "SELECT name FROM pragma_index_list('T1.db') ORDER BY name"),
             (QStringList{"T1.db.fio", "T1.db.primary"}));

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
    Table two(QStringLiteral("T2"), db, layouts::second()[1]);
    two.open();
    QCOMPARE(two.recordCount(), qint64(2));
    two.insert();
    two.fieldByName("Naim").setValue(QStringLiteral("Новый"));
    two.post();
    QCOMPARE(two.fieldByName("N").asString(), QStringLiteral("4")); // a deleted record's number stays used
    QCOMPARE(two.fieldByName("Tel").asString(), QString());
}

void TestUpgrade::programFolderGetsItsMissingIndex() {
    QTemporaryDir dir;
    basefolder::create(dir.path());
    rawColumn(pathOf(dir, "J2.db"), "DROP INDEX \"J2.db.Fam\"");
    const upgrade::Result result = upgrade::run(dir.path(), tables::all(), tables::layoutSteps());
    QStringList done;
    for (const upgrade::TableResult& t : result.tables) {
        QCOMPARE(t.to, tables::layoutVersion());
        if (t.rebuilt) done << t.fileName;
    }
    QCOMPARE(done, QStringList{"J2.db"});
    QVERIFY(
        rawColumn(pathOf(dir, "J2.db"), "SELECT name FROM pragma_index_list('J2.db')").contains("J2.db.Fam"));
}

void TestUpgrade::refusedOrFailedLeavesTheFolderAsItWas_data() {
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("error"); // T1 and T2 stand for the paths of the files
    QTest::newRow("newer layout") << "newer"
                                  << "Таблица «T2» записана более новой версией программы (версия формата 3, "
                                     "эта программа знает до 2): работайте с базой новой версией программы";
    QTest::newRow("a field nobody declares")
        << "extra field"
        << "В таблице «T2» есть поле «Extra», которого программа не знает: обновление остановлено; папка "
           "оставлена как была";
    QTest::newRow("failure after the first table") << "fail"
                                                   << "сбой диска; папка оставлена как была";
    QTest::newRow("open in another copy") << "open"
                                          << "Таблицу «T1» открыла другая копия программы: закройте все "
                                             "копии и повторите";
    QTest::newRow("damaged table") << "damaged"
                                   << "Файл таблицы «T2» повреждён: он обрезан; восстановите таблицу из "
                                      "резервной копии";
}

void TestUpgrade::refusedOrFailedLeavesTheFolderAsItWas() {
    QFETCH(QString, trouble);
    QFETCH(QString, error);
    QTemporaryDir dir;
    for (const TableDef& def : layouts::first())
        makeTable(dir.path(), def);
    const QString t2 = pathOf(dir, "T2.db");
    if (trouble == "newer") rawColumn(t2, "PRAGMA user_version = 3");
    if (trouble == "extra field") rawColumn(t2, "ALTER TABLE \"T2.db\" ADD COLUMN Extra TEXT");
    if (trouble == "damaged") QFile::resize(t2, QFileInfo(t2).size() - 100);
    std::unique_ptr<Database> other;
    std::unique_ptr<Table> open;
    if (trouble == "open") {
        other = std::make_unique<Database>(dir.path());
        open = std::make_unique<Table>(QStringLiteral("T1"), *other, layouts::first()[0]);
        open->open();
    }
    const QStringList before = snapshot(dir.path());
    auto failing = [&](const QString&) {
        if (trouble == "fail") throw DbError(QStringLiteral("сбой диска"));
    };
    try {
        upgrade::run(dir.path(), layouts::second(), layouts::steps(), failing);
        QFAIL("the upgrade went through");
    } catch (const DbError& e) {
        QString expected = error;
        expected.replace("«T1»", u'«' + QDir::toNativeSeparators(pathOf(dir, "T1.db")) + u'»');
        expected.replace("«T2»", u'«' + QDir::toNativeSeparators(t2) + u'»');
        QCOMPARE(e.message(), expected);
    }
    QCOMPARE(snapshot(dir.path()), before);
}

void TestUpgrade::killedMidUpgradeLeavesTheFolderAsItWas_data() {
    QTest::addColumn<QString>("after"); // the table file after whose rebuild the upgrade is killed
    QTest::newRow("after the first table") << "T1.db";
    QTest::newRow("after the last table") << "T2.db";
}

void TestUpgrade::killedMidUpgradeLeavesTheFolderAsItWas() {
    QFETCH(QString, after);
    QTemporaryDir dir;
    for (const TableDef& def : layouts::first())
        makeTable(dir.path(), def);
    const QStringList before = snapshot(dir.path());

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
    ::kill(pid_t(peer.processId()), SIGKILL);
    peer.waitForFinished();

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
    QCOMPARE(snapshot(dir.path()), before);
    // And the upgrade run again goes through.
    upgrade::run(dir.path(), layouts::second(), layouts::steps());
    QCOMPARE(rawColumn(pathOf(dir, "T1.db"), "SELECT Fio FROM \"T1.db\" ORDER BY rowid"), names);
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
