// vedomir-base check, backup, copy and the collation extension, run as the administrator runs them: the
// real tool and the stock sqlite3 shell in processes of their own, beside a copy of the program that saves,
// on table files and on the tests' server.

#include "ClerkRole.h"
#include "Database.h"
#include "DbFixture.h"
#include "DemoData.h"
#include "Engine.h"
#include "LayoutSteps.h"
#include "Peer.h"
#include "RawTables.h"
#include "TDM.h"
#include "TableFile.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#ifndef Q_OS_WIN
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

struct Run {
    int code = -1;
    QString out;
};

Run run(const QString& program, const QStringList& args) {
    QProcess p;
#ifdef VEDOMIR_PRELOAD
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (program == "sqlite3") env.insert("LD_PRELOAD", VEDOMIR_PRELOAD);
    p.setProcessEnvironment(env);
#endif
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Text: a Windows console program ends its lines with CR LF.
    p.start(program, args, QIODevice::ReadWrite | QIODevice::Text);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

Run base(const QStringList& args) {
    return run(QStringLiteral(VEDOMIR_BASE), args);
}

#ifndef Q_OS_WIN
// The base tool run by the user "nobody" when the test runs as root (who may write anywhere), so that a
// folder's missing rights count.
Run baseWithoutRoot(const QStringList& args) {
    QProcess p;
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() == 0 && nobody) {
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        p.setChildProcessModifier([uid, gid] {
            if (::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(99);
        });
    }
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VEDOMIR_BASE), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}
#endif

// The names of the tables a report of info or check lists, in its order.
QStringList tablesListed(const QString& out) {
    QStringList names;
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(QStringLiteral("  ")) && !line.startsWith(QStringLiteral("   ")))
            names << line.trimmed().section(u' ', 0, 0);
    return names;
}

const QStringList eightTables{"J3.db", "J2.db", "Icx.DB", "Isp.db", "Rez.db", "Tip.db", "Org.db", "J1.DB"};

Run shell(const QString& file, const QString& sql, bool withExtension) {
    QStringList args;
    if (withExtension)
        args << "-cmd"
             << ".load " + QStringLiteral(VEDOMIR_RUKEY);
    return run(QStringLiteral("sqlite3"), args << file << sql);
}

// The line of the report about one table and the lines of its problems below it.
QString reportOf(const QString& out, const QString& fileName) {
    const QStringList lines = out.split(u'\n');
    QString found;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].trimmed().startsWith(fileName + u' ')) continue;
        found = lines[i].trimmed();
        for (int j = i + 1; j < lines.size() && lines[j].startsWith("      "); ++j)
            found += u'\n' + lines[j].trimmed();
    }
    return found;
}

QString sourceText(const QString& path) {
    QFile f(QStringLiteral(VEDOMIR_SOURCE_DIR "/") + path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

// Each command of a synopsis with the options it takes, one line per command: "import --codepage".
QStringList commands(const QString& synopsis, const QString& linePattern) {
    QStringList found;
    const QRegularExpression line(linePattern, QRegularExpression::MultilineOption);
    const QRegularExpression option(QStringLiteral(R"((?:--|\\-\\-)([a-z-]+))"));
    for (const QRegularExpressionMatch& m : line.globalMatch(synopsis)) {
        QString entry = m.captured(1);
        for (const QRegularExpressionMatch& o : option.globalMatch(m.captured(2)))
            entry += QStringLiteral(" --") + o.captured(1);
        found << entry;
    }
    return found;
}

} // namespace

class TestBaseTool : public QObject {
    Q_OBJECT
private slots:
    void everyCommandIsDocumented_data();
    void everyCommandIsDocumented();
    void checkNamesTheDamagedTable_data();
    void checkNamesTheDamagedTable();
    void backupWhileACopySavesRestoresToASoundBase_data();
    void backupWhileACopySavesRestoresToASoundBase();
    void backupRefusedOrFailedLeavesNothing_data();
    void backupRefusedOrFailedLeavesNothing();
    void copyTakesTheFolderToTheServer();
    void restoreRefusedWhileACopyWorksThenPutsTheBackupBack_data();
    void restoreRefusedWhileACopyWorksThenPutsTheBackupBack();
    void killedRestoreLeavesTheOldTables_data();
    void killedRestoreLeavesTheOldTables();
    void restoreRefusesABackupTheProgramWouldNotOpen_data();
    void restoreRefusesABackupTheProgramWouldNotOpen();
    void readOnlySourceIsRead();
    void infoListsEveryTableAndCheckNamesAnOlderLayout_data();
    void infoListsEveryTableAndCheckNamesAnOlderLayout();
    void importRefusesWhatIsNoOldBase_data();
    void importRefusesWhatIsNoOldBase();
    void copyReplacesTheNulCharacterAndSaysWhere();
    void sqliteShellReadsTheTablesWithTheExtension_data();
    void sqliteShellReadsTheTablesWithTheExtension();
};

void TestBaseTool::everyCommandIsDocumented_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("linePattern"); // captures the command and the rest of its synopsis
    QTest::addColumn<QString>("section");     // where the commands are told one by one; none: no such part
    QTest::newRow("README") << "README.md"
                            << R"(^    vedomir-base (\w+)(.*)$)"
                            << "";
    // A command's synopsis in the manual page runs from its name to the line break.
    QTest::newRow("manual page") << "packaging/vedomir-base.1"
                                 << R"(^\.B vedomir-base (\w+)\n((?:(?!\.br|\.SH).*\n)*))"
                                 << ".SH КОМАНДЫ";
}

// The usage the tool prints names every command it runs; the README and the manual page name the same
// ones with the same options.
void TestBaseTool::everyCommandIsDocumented() {
    QFETCH(QString, file);
    QFETCH(QString, linePattern);
    QFETCH(QString, section);
    const Run usage = base({});
    QCOMPARE(usage.code, 2);
    const QStringList told = commands(usage.out, QStringLiteral(R"(^  vedomir-base (\w+)(.*)$)"));
    QCOMPARE(told, (QStringList{"create", "demo", "info", "import --codepage", "upgrade", "check", "backup",
                                "copy", "restore", "who"}));
    const QString text = sourceText(file);
    QCOMPARE(commands(text, linePattern), told);
    if (section.isEmpty()) return;
    const QString described = text.section(section, 1).section(QStringLiteral("\n.SH "), 0, 0);
    for (const QString& entry : told)
        QVERIFY2(described.contains(".TP\n.B " + entry.section(u' ', 0, 0) + u'\n'), qPrintable(entry));
}

void TestBaseTool::checkNamesTheDamagedTable_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("table"); // empty: the folder is sound
    QTest::addColumn<QString>("words"); // what the table's report says
    QTest::newRow("sound") << "none"
                           << ""
                           << "";
    QTest::newRow("pages garbled") << "garble"
                                   << "J3.db"
                                   << "повреждён: нарушено его внутреннее строение";
    QTest::newRow("header overwritten") << "header"
                                        << "Rez.db"
                                        << "повреждён: испорчен его заголовок";
    QTest::newRow("index missing") << "drop index"
                                   << "J2.db"
                                   << "нет индекса «J2.db.Fam»";
    QTest::newRow("key repeated") << "duplicate"
                                  << "Icx.DB"
                                  << "ключ Nom_icx+Date повторяется: 1 значений";
}

void TestBaseTool::checkNamesTheDamagedTable() {
    QFETCH(QString, damage);
    QFETCH(QString, table);
    QFETCH(QString, words);
    QTemporaryDir dir;
    demodata::fill(dir.path(), QDate(2026, 12, 22));
    const QString path = QDir(dir.path()).filePath(table);
    if (damage == "garble")
        for (qint64 at = 2 * 4096; at < QFileInfo(path).size(); at += 4096)
            overwrite(path, at + 8, QByteArray(2000, '\x33'));
    if (damage == "header") overwrite(path, 0, QByteArray(100, '\0'));
    if (damage == "drop index") rawColumn(path, "DROP INDEX \"J2.db.Fam\"");
    if (damage == "duplicate") {
        rawColumn(path, "DROP INDEX \"Icx.DB.primary\"");
        rawColumn(
            path,
            "INSERT INTO \"Icx.DB\" (Nom_icx, \"Date\") SELECT Nom_icx, \"Date\" FROM \"Icx.DB\" LIMIT 1");
    }
    const Run check = base({"check", dir.path()});
    if (table.isEmpty()) {
        QCOMPARE(check.code, 0);
        QVERIFY2(check.out.endsWith("Ошибок не найдено.\n"), qPrintable(check.out));
        return;
    }
    QCOMPARE(check.code, 1);
    const QString report = reportOf(check.out, table);
    QVERIFY2(report.startsWith(table) && report.contains("НЕИСПРАВНА"), qPrintable(check.out));
    QVERIFY2(report.contains(words), qPrintable(check.out));
    QVERIFY2(check.out.endsWith("Неисправны таблицы: " + table + "\n"), qPrintable(check.out));
    for (const char* other : {"J3.db", "J2.db", "Icx.DB", "Isp.db", "Rez.db", "Tip.db", "Org.db", "J1.DB"})
        if (other != table) QVERIFY2(reportOf(check.out, other).contains("в порядке"), qPrintable(check.out));
}

void TestBaseTool::backupWhileACopySavesRestoresToASoundBase_data() {
    engines::only();
}

void TestBaseTool::backupWhileACopySavesRestoresToASoundBase() {
    QFETCH(QString, engine);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/base", copy = dir.path() + "/copy";
    QVERIFY(QDir().mkpath(folder));
    if (!useEngine(engine, folder)) QSKIP(NO_PG_SERVER);
    demodata::fill(folder, QDate(2026, 12, 22));
    Peer writer;
    QCOMPARE(writer.ask("open " + folder), QStringLiteral("ok"));
    writer.send("posts 100000");
    int acknowledged = 0;
    while (acknowledged < 50)
        acknowledged = writer.answer().section(u' ', 1).toInt();
    const Run backup = base({"backup", folder, copy});
    QVERIFY2(backup.code == 0, qPrintable(backup.out));
    const int later = writer.answer().section(u' ', 1).toInt();
    QVERIFY2(later > acknowledged, "the copy kept the saves waiting");
    writer.killHard();

    QStringList files = QDir(copy).entryList(QDir::Files | QDir::Hidden);
    files.sort(Qt::CaseInsensitive);
    QCOMPARE(files,
             (QStringList{"Icx.DB", "Isp.db", "J1.DB", "J2.db", "J3.db", "Org.db", "Rez.db", "Tip.db"}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"base", "copy"}));
    // Restored as the base of an office: the check passes and the program opens it.
    const QString restored = dir.path() + "/restored";
    QDir().mkpath(restored);
    // The copy's folder is open to whom any new folder is, not to its maker alone.
    QCOMPARE(QFileInfo(copy).permissions(), QFileInfo(restored).permissions());
    for (const QString& f : files)
        QVERIFY(QFile::copy(copy + u'/' + f, restored + u'/' + f));
    const Run check = base({"check", restored});
    QVERIFY2(check.code == 0, qPrintable(check.out));
    TDM dm(restored);
    QVERIFY(dm.Table3.recordCount() >= 40 + acknowledged);
    QVERIFY(dm.Table3.locate("Nom", QString::number(acknowledged)));
    // The saves taken are the first ones, without a gap: the journal at one moment.
    QSet<int> posted;
    for (dm.Table3.first(); !dm.Table3.eof(); dm.Table3.next())
        if (dm.Table3.fieldByName("Fabula").asString() == QString(300, u'ж'))
            posted << dm.Table3.fieldByName("Nom").asString().toInt();
    QVERIFY(posted.size() >= acknowledged);
    for (int i = 1; i <= posted.size(); ++i)
        QVERIFY2(posted.contains(i), qPrintable(QString::number(i)));
}

void TestBaseTool::backupRefusedOrFailedLeavesNothing_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("words");
    engines::each([](auto row) {
        row("the copy's folder holds a table") << "table there"
                                               << "уже есть таблицы (J2.db); копия не сделана";
        row("a table cannot be read") << "unreadable"
                                      << "J2.db»";
    });
}

// A backup that cannot be made writes nothing: no copy's folder, no table, nothing half-written beside it.
void TestBaseTool::backupRefusedOrFailedLeavesNothing() {
    QFETCH(QString, engine);
    QFETCH(QString, trouble);
    QFETCH(QString, words);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/base", copy = dir.path() + "/copy";
    QVERIFY(QDir().mkpath(folder));
    if (!useEngine(engine, folder)) QSKIP(NO_PG_SERVER);
    demodata::fill(folder, QDate(2026, 12, 22));
    if (trouble == "table there") {
        QVERIFY(QDir().mkpath(copy));
        QFile table(copy + "/J2.db");
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write("not a backup");
    }
    // J2 is copied after the decree journal: the failure comes with one table already written.
    if (trouble == "unreadable") {
        if (const auto conninfo = raw::server(folder))
            raw::serverRows(*conninfo, "ALTER TABLE \"j2.db\" DROP COLUMN zaiav CASCADE");
        else
            QVERIFY(QFile::resize(folder + "/J2.db", 100));
    }
    const QStringList before = raw::snapshot(dir.path()) + raw::snapshot(folder);
    const Run backup = base({"backup", folder, copy});
    QCOMPARE(backup.code, 1);
    QVERIFY2(backup.out.contains(words), qPrintable(backup.out));
    QCOMPARE(raw::snapshot(dir.path()) + raw::snapshot(folder), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (trouble == "table there" ? QStringList{"base", "copy"} : QStringList{"base"}));
}

// The demo folder copied to the tests' server: every table with the same records in the same order, the
// program opening the server's folder as any other; a server that holds the tables refuses a second copy.
// Backed up from the server into table files, the records and the numbers to come are the folder's again.
// A table file may hold the character of code 0 (written by another program: the field refuses it), which
// the server cannot keep: the copy stores a space in its place, names the record, and the server's check
// finds the table sound.
void TestBaseTool::copyReplacesTheNulCharacterAndSaysWhere() {
    QTemporaryDir dir;
    const QString files = dir.path() + "/base", onServer = dir.path() + "/server";
    QVERIFY(QDir().mkpath(onServer));
    if (!useEngine("server", onServer)) QSKIP(NO_PG_SERVER);
    demodata::fill(files, QDate(2026, 12, 22));
    rawColumn(files + "/J3.db",
              "UPDATE \"J3.db\" SET Fabula = 'Первая' || char(0) || 'вторая' WHERE rowid = 1");
    const QString nom = rawColumn(files + "/J3.db", "SELECT Nom FROM \"J3.db\" WHERE rowid = 1").value(0);
    const Run copy = base({"copy", files, onServer});
    QVERIFY2(copy.code == 0, qPrintable(copy.out));
    const QRegularExpression told(
        QStringLiteral("\n  J3\\.db +записей: \\d+\n    запись «%1[^»]*»: в поле Fabula символ с кодом "
                       "0 заменён пробелом\n")
            .arg(nom));
    QVERIFY2(told.match(copy.out).hasMatch(), qPrintable(copy.out));
    QCOMPARE(copy.out.count(QStringLiteral("символ с кодом 0")), 1);
    const Run checked = base({"check", onServer});
    QVERIFY2(checked.code == 0, qPrintable(checked.out));
    TDM dm(onServer);
    QVERIFY(dm.Table3.locate("Nom", nom));
    QCOMPARE(dm.Table3.fieldByName("Fabula").asString(), QStringLiteral("Первая вторая"));
}

void TestBaseTool::copyTakesTheFolderToTheServer() {
    QTemporaryDir dir;
    const QString files = dir.path() + "/base", onServer = dir.path() + "/server",
                  back = dir.path() + "/back";
    QVERIFY(QDir().mkpath(onServer));
    if (!useEngine("server", onServer)) QSKIP(NO_PG_SERVER);
    demodata::fill(files, QDate(2026, 12, 22));
    {
        // The last executor deleted: the next one is not numbered after the highest number left.
        TDM dm(files);
        dm.Table4.last();
        dm.Table4.remove();
    }
    // More organisations than the copy reads at once.
    rawColumn(files + "/Org.db",
              "WITH RECURSIVE i(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM i WHERE n < 12000) "
              "INSERT INTO \"Org.db\" (Naim) SELECT 'Организация ' || n FROM i");
    const Run copy = base({"copy", files, onServer});
    QVERIFY2(copy.code == 0, qPrintable(copy.out));
    QCOMPARE(base({"info", onServer}).out.section(u'\n', 1), base({"info", files}).out.section(u'\n', 1));
    const Run again = base({"copy", files, onServer});
    QCOMPARE(again.code, 1);
    QVERIFY2(again.out.contains("уже есть таблицы"), qPrintable(again.out));
    const Run upgrade = base({"upgrade", onServer});
    QVERIFY2(upgrade.code == 0 && upgrade.out.count("обновлять не нужно") == 8, qPrintable(upgrade.out));
    const Run backup = base({"backup", onServer, back});
    QVERIFY2(backup.code == 0, qPrintable(backup.out));
    QVERIFY(!raw::server(back));
    const Run checked = base({"check", back});
    QVERIFY2(checked.code == 0, qPrintable(checked.out));

    {
        TDM from(files), to(onServer), restored(back);
        for (auto [a, b, c] : {std::tuple{&from.Table3, &to.Table3, &restored.Table3},
                               {&from.Table2, &to.Table2, &restored.Table2},
                               {&from.Table4, &to.Table4, &restored.Table4},
                               {&from.Table6, &to.Table6, &restored.Table6},
                               {&from.Table7, &to.Table7, &restored.Table7},
                               {&from.Table8, &to.Table8, &restored.Table8}}) {
            QCOMPARE(b->recordCount(), a->recordCount());
            QCOMPARE(c->recordCount(), a->recordCount());
            for (a->first(), b->first(), c->first(); !a->eof(); a->next(), b->next(), c->next()) {
                QCOMPARE(b->currentRecord().values, a->currentRecord().values);
                QCOMPARE(c->currentRecord().values, a->currentRecord().values);
            }
        }
    }
    for (const TableDef& def : tables::all()) {
        if (!def.autoIncKey()) continue;
        Database a(files), b(onServer), c(back);
        QCOMPARE(b.engine().nextNumber(def), a.engine().nextNumber(def));
        QCOMPARE(c.engine().nextNumber(def), a.engine().nextNumber(def));
    }
    qint64 next = 0;
    for (const QString& folder : {files, back}) {
        TDM dm(folder);
        dm.Table4.insert();
        dm.Table4.fieldByName("Fio").setValue(QStringLiteral("Новиков"));
        dm.Table4.post();
        if (next == 0) next = dm.Table4.fieldByName("Nom").value().toLongLong();
        QCOMPARE(dm.Table4.fieldByName("Nom").value().toLongLong(), next);
    }

    // The check on the server names a table whose right the clerks' group lost, until the upgrade gives it
    // back; it passes then, and names the journal once a key no longer agrees with its number.
    const QString conninfo = *raw::server(onServer);
    raw::serverRows(conninfo,
                    QStringLiteral("REVOKE INSERT ON \"j2.db\" FROM \"%1\"")
                        .arg(raw::serverRows(conninfo, "SELECT current_database() || '_clerks'")[0]));
    const Run ungranted = base({"check", onServer});
    QCOMPARE(ungranted.code, 1);
    QVERIFY2(reportOf(ungranted.out, "J2.db")
                 .contains("нет прав INSERT ON \"j2.db\": дайте их командой vedomir-base upgrade"),
             qPrintable(ungranted.out));
    QVERIFY2(reportOf(ungranted.out, "J3.db").contains("в порядке"), qPrintable(ungranted.out));
    const Run regranted = base({"upgrade", onServer});
    QVERIFY2(regranted.code == 0, qPrintable(regranted.out));
    // The upgrade says what it gave back, table by table.
    QVERIFY2(reportOf(regranted.out, "J2.db")
                 .contains("группе пользователей программы возвращены права на таблицу"),
             qPrintable(regranted.out));
    QCOMPARE(regranted.out.count("обновлять не нужно"), 7);
    const Run sound = base({"check", onServer});
    QVERIFY2(sound.code == 0, qPrintable(sound.out));
    raw::serverRows(conninfo,
                    "UPDATE \"j3.db\" SET _key_nom = '\\x00' WHERE _id = (SELECT min(_id) FROM \"j3.db\")");
    const Run damaged = base({"check", onServer});
    QCOMPARE(damaged.code, 1);
    QVERIFY2(reportOf(damaged.out, "J3.db").contains("ключи 1 записей не совпадают с их полями"),
             qPrintable(damaged.out));
    QCOMPARE(reportOf(damaged.out, "J2.db"),
             QStringLiteral("J2.db     в порядке, записей: %1").arg(TDM(files).Table2.recordCount()));
}

void TestBaseTool::restoreRefusedWhileACopyWorksThenPutsTheBackupBack_data() {
    engines::only();
}

// A backup put back over a base changed since: refused, the base untouched, while a copy of the program
// has it open (the copy named, as `who` names it); with none, the backup's records are back, the base
// passes the check and a clerk opens it, and nothing is left beside it.
void TestBaseTool::restoreRefusedWhileACopyWorksThenPutsTheBackupBack() {
    QFETCH(QString, engine);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/base", backup = dir.path() + "/backup";
    QVERIFY(QDir().mkpath(folder));
    if (!useEngine(engine, folder)) QSKIP(NO_PG_SERVER);
    demodata::fill(folder, QDate(2026, 12, 22));
    const Run made = base({"backup", folder, backup});
    QVERIFY2(made.code == 0, qPrintable(made.out));
    {
        TDM dm(folder);
        DbFixture::add(dm.Table3, "после копии");
        dm.Table4.last();
        dm.Table4.remove();
    }
    const QString backedUp = base({"info", backup}).out.section(u'\n', 1);
    QVERIFY(base({"info", folder}).out.section(u'\n', 1) != backedUp);

    Peer copy;
    QCOMPARE(copy.ask("open " + folder), QStringLiteral("ok"));
    // The copy as the tool names it: on the table files its own process, on the server its session, from
    // the server's own computer (a Windows program reaches the tests' server over TCP on 127.0.0.1, the
    // Linux one through its socket).
#ifdef Q_OS_WIN
    const QString sameComputer = QStringLiteral("127.0.0.1");
#else
    const QString sameComputer = QStringLiteral("этот же сервер (локальный сокет)");
#endif
    const QString named = engine == u"files"
                              ? QStringLiteral(", компьютер %1, процесс %2, с ")
                                    .arg(QSysInfo::machineHostName())
                                    .arg(copy.pid())
                              : QStringLiteral("vedomir, компьютер %1, процесс ").arg(sameComputer);
    const Run who = base({"who", folder});
    QCOMPARE(who.code, 0);
    QCOMPARE(who.out.count(u'\n'), 2);
    QVERIFY2(who.out.contains(named) && who.out.endsWith(" (vedomir)\n"), qPrintable(who.out));
    if (const auto conninfo = raw::server(folder)) {
        // A clerk's role sees the copy's role and program; its address and start the server shows only
        // to a role that may read every session's statistics.
        pg::Connection admin(*conninfo);
        ClerkRole clerk(admin, true);
        QTemporaryDir clerkFolder;
        QFile conf(clerkFolder.path() + "/server.conf");
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write((*conninfo + " user=" + clerk.name + '\n').toUtf8());
        conf.close();
        const Run seen = base({"who", clerkFolder.path()});
        QVERIFY2(
            seen.code == 0 && seen.out.contains("\n  vedomir, процесс ") &&
                seen.out.endsWith(
                    ", адрес и время сервер показывает только роли с правом pg_read_all_stats (vedomir)\n"),
            qPrintable(seen.out));
    }
    const QStringList before = raw::snapshot(folder);
    const Run refused = base({"restore", backup, folder});
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.out.contains("открыла другая копия программы: закройте все копии и повторите; базу "
                                  "открыли:\n  ") &&
                 refused.out.contains(named),
             qPrintable(refused.out));
    QCOMPARE(raw::snapshot(folder), before);
    copy.killHard();
    QVERIFY2(base({"who", folder}).out.endsWith("с базой сейчас не работает ни одна копия программы\n"),
             qPrintable(base({"who", folder}).out));

    const Run restored = base({"restore", backup, folder});
    QVERIFY2(restored.code == 0, qPrintable(restored.out));
    QCOMPARE(base({"info", folder}).out.section(u'\n', 1), backedUp);
    const Run checked = base({"check", folder});
    QVERIFY2(checked.code == 0, qPrintable(checked.out));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"backup", "base"}));
    QVERIFY(!QFileInfo::exists(folder + "/vedomir-upgrade-copy"));

    // A clerk opens it: on the server a role of the clerks' group, whose grants the restore kept.
    QString opened = folder;
    std::unique_ptr<pg::Connection> admin;
    std::unique_ptr<ClerkRole> clerk;
    QTemporaryDir clerkFolder;
    if (const auto conninfo = raw::server(folder)) {
        admin = std::make_unique<pg::Connection>(*conninfo);
        clerk = std::make_unique<ClerkRole>(*admin, true);
        QFile conf(clerkFolder.path() + "/server.conf");
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write((*conninfo + " user=" + clerk->name + '\n').toUtf8());
        opened = clerkFolder.path();
    }
    {
        TDM dm(opened);
        QVERIFY(!dm.Table3.locate("Nom", QStringLiteral("после копии")));
        DbFixture::add(dm.Table3, "после восстановления");
    }
    clerk.reset();
}

void TestBaseTool::killedRestoreLeavesTheOldTables_data() {
    engines::only();
}

// A restore killed after its second table: on the server its one transaction dies with it; on the table
// files the copies are refused the folder until the upgrade puts every old table back, byte for byte.
// Then the restore run again goes through.
void TestBaseTool::killedRestoreLeavesTheOldTables() {
    QFETCH(QString, engine);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/base", backup = dir.path() + "/backup";
    QVERIFY(QDir().mkpath(folder));
    if (!useEngine(engine, folder)) QSKIP(NO_PG_SERVER);
    demodata::fill(folder, QDate(2026, 12, 22));
    QCOMPARE(base({"backup", folder, backup}).code, 0);
    {
        TDM dm(folder);
        DbFixture::add(dm.Table3, "после копии");
        DbFixture::add(dm.Table2, "после копии");
    }
    const QStringList before = raw::snapshot(folder);

    QProcess peer;
    peer.start(QStringLiteral(VEDOMIR_UPGRADEPEER), {"restore", backup, folder});
    QVERIFY(peer.waitForStarted());
    QString said;
    while (said != "restored J2.db") {
        while (!peer.canReadLine())
            QVERIFY2(peer.waitForReadyRead(20000), qPrintable(said));
        said = QString::fromUtf8(peer.readLine()).trimmed();
        if (said != "restored J2.db") peer.write("\n");
    }
    peer.kill(); // SIGKILL, or TerminateProcess on Windows
    peer.waitForFinished();

    if (engine == u"files") {
        try {
            TDM dm(folder);
            QFAIL("the folder opened");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), tablefile::upgradeUnfinished(QDir::toNativeSeparators(folder)));
        }
        const Run undone = base({"upgrade", folder});
        QVERIFY2(undone.code == 0 && undone.out.contains("прерванное обновление отменено"),
                 qPrintable(undone.out));
    }
    QCOMPARE(raw::snapshot(folder), before);

    const Run restored = base({"restore", backup, folder});
    QVERIFY2(restored.code == 0, qPrintable(restored.out));
    QCOMPARE(base({"info", folder}).out.section(u'\n', 1), base({"info", backup}).out.section(u'\n', 1));
    // Nothing left beside the base: what the killed run built there is gone too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"backup", "base"}));
}

void TestBaseTool::restoreRefusesABackupTheProgramWouldNotOpen_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("words"); // %1 is the backup
    engines::each([](auto row) {
        row("a table of the backup damaged")
            << "cut"
            << "Таблица «J2.db» резервной копии «%1» неисправна: Файл таблицы";
        row("a table missing")
            << "missing"
            << "Таблица «Org.db» резервной копии «%1» неисправна: нет файла таблицы; база не "
               "изменена";
        row("a backup of an earlier layout") << "older"
                                             << "Таблица «J3.db» резервной копии «%1» в формате прежней "
                                                "версии программы: обновите копию командой "
                                                "«vedomir-base upgrade %1» и повторите; база не изменена";
        row("a server's folder")
            << "server"
            << "В папке «%1» файл server.conf: резервная копия — это папка файлов таблиц, "
               "сделанная командой «vedomir-base backup»; база не изменена";
    });
}

// A backup that the program would not open is never put in: the base keeps every table as it was.
void TestBaseTool::restoreRefusesABackupTheProgramWouldNotOpen() {
    QFETCH(QString, engine);
    QFETCH(QString, trouble);
    QFETCH(QString, words);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/base", backup = dir.path() + "/backup";
    QVERIFY(QDir().mkpath(folder));
    if (!useEngine(engine, folder)) QSKIP(NO_PG_SERVER);
    demodata::fill(folder, QDate(2026, 12, 22));
    QCOMPARE(base({"backup", folder, backup}).code, 0);
    if (trouble == "cut") QVERIFY(QFile::resize(backup + "/J2.db", 100));
    if (trouble == "missing") QVERIFY(QFile::remove(backup + "/Org.db"));
    if (trouble == "older") rawColumn(backup + "/J3.db", "PRAGMA user_version = 1");
    if (trouble == "server") {
        QFile conf(backup + "/server.conf");
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("host=/nowhere dbname=vedomir\n");
    }
    const QStringList before = raw::snapshot(folder);
    const Run restore = base({"restore", backup, folder});
    QCOMPARE(restore.code, 1);
    QVERIFY2(restore.out.contains(words.replace("%1", QDir::toNativeSeparators(backup))),
             qPrintable(restore.out));
    QCOMPARE(raw::snapshot(folder), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"backup", "base"}));
}

// A backup on read-only media: info, check and backup read it, copy takes it to the server, and nothing
// asks for a right to write there.
void TestBaseTool::readOnlySourceIsRead() {
#ifdef Q_OS_WIN
    QSKIP("the read-only media are made with POSIX modes and the user nobody, which a Windows program under "
          "wine does not see");
#else
    QTemporaryDir dir;
    const QString folder = dir.path() + "/base", out = dir.path() + "/out";
    demodata::fill(folder, QDate(2026, 12, 22));
    QVERIFY(QDir().mkpath(out));
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    if (const passwd* nobody = ::getpwnam("nobody"); ::geteuid() == 0 && nobody)
        QVERIFY(::chown(QFile::encodeName(out).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
    for (const QString& f : QDir(folder).entryList(QDir::Files))
        QVERIFY(::chmod(QFile::encodeName(folder + u'/' + f).constData(), 0444) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    const QStringList before = raw::snapshot(folder);

    const Run info = baseWithoutRoot({"info", folder});
    QVERIFY2(info.code == 0, qPrintable(info.out));
    QCOMPARE(tablesListed(info.out), eightTables);
    const Run check = baseWithoutRoot({"check", folder});
    QVERIFY2(check.code == 0, qPrintable(check.out));
    const Run backup = baseWithoutRoot({"backup", folder, out + "/copy"});
    QVERIFY2(backup.code == 0, qPrintable(backup.out));
    QCOMPARE(tablesListed(backup.out), tablesListed(info.out));
    if (PgTestDatabase::shared().available()) {
        const QString server = out + "/server";
        QVERIFY(QDir().mkpath(server));
        useEngine("server", server);
        QVERIFY(::chmod(QFile::encodeName(server).constData(), 0755) == 0);
        const Run copy = baseWithoutRoot({"copy", folder, server});
        QVERIFY2(copy.code == 0, qPrintable(copy.out));
        QCOMPARE(base({"info", server}).out.section(u'\n', 1), info.out.section(u'\n', 1));
    }
    QCOMPARE(raw::snapshot(folder), before);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
#endif
}

void TestBaseTool::infoListsEveryTableAndCheckNamesAnOlderLayout_data() {
    engines::only();
}

// info counts all eight tables; check on a base of an earlier layout calls no table damaged and says the
// base needs the upgrade, after which it passes.
void TestBaseTool::infoListsEveryTableAndCheckNamesAnOlderLayout() {
    QFETCH(QString, engine);
    QTemporaryDir dir;
    if (!useEngine(engine, dir.path())) QSKIP(NO_PG_SERVER);
    demodata::fill(dir.path(), QDate(2026, 12, 22));
    const Run info = base({"info", dir.path()});
    QCOMPARE(info.code, 0);
    QCOMPARE(tablesListed(info.out), eightTables);
    QVERIFY2(
        info.out.contains(QStringLiteral("  J1.DB     записей: %1\n")
                              .arg(raw::column(dir.path(), "J1.DB", "SELECT count(*) FROM \"J1.DB\"")[0])),
        qPrintable(info.out));

    for (const QString& table : eightTables) {
        if (const auto conninfo = raw::server(dir.path()))
            raw::serverRows(*conninfo,
                            "UPDATE vedomir_tables SET layout = 1 WHERE name = '" + table.toLower() + "'");
        else
            rawColumn(QDir(dir.path()).filePath(table), "PRAGMA user_version = 1");
    }
    const Run older = base({"check", dir.path()});
    QCOMPARE(older.code, 1);
    QVERIFY2(!older.out.contains("НЕИСПРАВНА"), qPrintable(older.out));
    for (const QString& table : eightTables)
        QVERIFY2(reportOf(older.out, table)
                     .contains(QStringLiteral("формат прежней версии программы (версия формата 1, нужна %1)")
                                   .arg(tables::layoutVersion())),
                 qPrintable(older.out));
    QVERIFY2(older.out.endsWith("База в формате прежней версии программы (" + eightTables.join(", ") +
                                "): обновите её командой «vedomir-base upgrade», затем проверьте снова\n"),
             qPrintable(older.out));
    const Run upgraded = base({"upgrade", dir.path()});
    QVERIFY2(upgraded.code == 0, qPrintable(upgraded.out));
    const Run sound = base({"check", dir.path()});
    QVERIFY2(sound.code == 0, qPrintable(sound.out));
}

void TestBaseTool::importRefusesWhatIsNoOldBase_data() {
    QTest::addColumn<QString>("old");    // what the old folder holds
    QTest::addColumn<QString>("target"); // "new" or "base": a base of the program already
    QTest::addColumn<QString>("words");  // %1 is the old folder, %2 the target
    QTest::newRow("an empty folder")
        << "nothing"
        << "new"
        << "В папке «%1» нет ни одной таблицы прежней программы (J3, J2, Icx, Isp, Rez, "
           "Tip, Org, J1 с расширением .DB, таблицы Paradox): папка пуста; укажите "
           "папку, где лежат старые таблицы";
    QTest::newRow("a folder of documents")
        << "documents"
        << "new"
        << "нет ни одной таблицы прежней программы (J3, J2, Icx, Isp, Rez, Tip, "
           "Org, J1 с расширением .DB, таблицы Paradox): в ней: письмо.doc, "
           "список.txt; укажите папку, где лежат старые таблицы";
    QTest::newRow("a base of this program")
        << "base"
        << "new"
        << "В папке «%1» таблицы этой программы (J3.db, J2.db, Icx.DB, Isp.db, "
           "Rez.db, Tip.db, Org.db, J1.DB), а не старые таблицы Paradox";
    QTest::newRow("into a folder that holds a base") << "nothing"
                                                     << "base"
                                                     << "В папке «%2» уже есть таблицы базы (J3.db, J2.db, "
                                                        "Icx.DB, Isp.db, Rez.db, Tip.db, Org.db, J1.DB); "
                                                        "импорт не выполнен, папка не изменена: укажите "
                                                        "другую, новую папку или переименуйте прежнюю папку "
                                                        "базы, чтобы освободить место";
}

// An import that has nothing to bring or nowhere to put it fails (exit status 1), names what it found, and
// makes nothing.
void TestBaseTool::importRefusesWhatIsNoOldBase() {
    QFETCH(QString, old);
    QFETCH(QString, target);
    QFETCH(QString, words);
    QTemporaryDir dir;
    const QString from = dir.path() + "/old", to = dir.path() + "/to";
    QVERIFY(QDir().mkpath(from));
    if (old == "documents")
        for (const char* name : {"письмо.doc", "список.txt"}) {
            QFile f(from + u'/' + QString::fromUtf8(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("текст");
        }
    if (old == "base") {
        QDir(from).removeRecursively();
        demodata::fill(from, QDate(2026, 12, 22));
    }
    if (target == "base") demodata::fill(to, QDate(2026, 12, 22));
    const QStringList before = raw::snapshot(dir.path());
    const Run import = base({"import", from, to});
    QCOMPARE(import.code, 1);
    words.replace("%1", QDir::toNativeSeparators(from)).replace("%2", QDir::toNativeSeparators(to));
    QVERIFY2(import.out.contains(words), qPrintable(import.out));
    QVERIFY2(import.out.contains(QStringLiteral("Новая база не создана")), qPrintable(import.out));
    QCOMPARE(raw::snapshot(dir.path()), before);
    const QStringList left = target == "base" ? QStringList{"old", "to"} : QStringList{"old"};
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), left);
}

void TestBaseTool::sqliteShellReadsTheTablesWithTheExtension_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("keyed");    // has key columns in the program's collation
    QTest::addColumn<QString>("first"); // the first field of its key order
    QTest::newRow("J3.db") << "J3.db" << true << "Nom";
    QTest::newRow("J2.db") << "J2.db" << true << "Nom";
    QTest::newRow("Icx.DB") << "Icx.DB" << true << "Nom_icx";
    QTest::newRow("Org.db") << "Org.db" << false << "";
    QTest::newRow("Isp.db") << "Isp.db" << false << "";
}

void TestBaseTool::sqliteShellReadsTheTablesWithTheExtension() {
#ifdef Q_OS_WIN
    // Under wine the stock sqlite3 shell is the machine's Linux one, which cannot load a Windows DLL.
    QSKIP("the stock sqlite3 shell here is a Linux program: it cannot load the Windows extension");
#endif
    QFETCH(QString, table);
    QFETCH(bool, keyed);
    QFETCH(QString, first);
    QTemporaryDir dir;
    demodata::fill(dir.path(), QDate(2026, 12, 22));
    const QString path = QDir(dir.path()).filePath(table);
    const QString count = QStringLiteral("SELECT count(*) FROM \"%1\";").arg(table);
    // The count alone may be answered from an index without the collation; the integrity check needs it.
    const Run bare = shell(path, count + "PRAGMA integrity_check;", false);
    if (keyed) QVERIFY2(bare.out.contains("no such collation sequence: RU_KEY"), qPrintable(bare.out));

    const Run counted = shell(path, count + "PRAGMA integrity_check;", true);
    QCOMPARE(counted.code, 0);
    qint64 records = 0;
    QString firstKey;
    {
        TDM dm(dir.path());
        for (Table* t : {&dm.Table3, &dm.Table2, &dm.Table6, &dm.Table4, &dm.Table8})
            if (t->definition().fileName == table) {
                records = t->recordCount();
                t->first();
                if (!first.isEmpty()) firstKey = t->fieldByName(first).asString();
            }
    }
    QVERIFY(records > 0);
    QCOMPARE(counted.out, QStringLiteral("%1\nok\n").arg(records));
    if (!first.isEmpty()) {
        const Run ordered = shell(
            path, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY \"_key_%1\" LIMIT 1;").arg(first, table),
            true);
        QCOMPARE(ordered.code, 0);
        QCOMPARE(ordered.out.trimmed(), firstKey);
    }
}

QTEST_GUILESS_MAIN(TestBaseTool)
#include "tst_basetool.moc"
