// How the table files keep their saves: the log on a local disk, where a save never waits for a reader,
// the rollback journal where the folder lies on a network share; the engine's own locks on a file outlive
// every other handle of it in the process; the folder tools see the saves that are still in a log.

#include "Database.h"
#include "DbError.h"
#include "DbFixture.h"
#include "FolderBackup.h"
#include "FolderCheck.h"
#include "Peer.h"
#include "RawSqlite.h"
#include "Sqlite.h"
#include "Waiting.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QtTest>

using journalmode::Mode;

class TestJournalMode : public QObject {
    Q_OBJECT
private slots:
    void modeAndDurabilityFollowTheFolder_data();
    void modeAndDurabilityFollowTheFolder();
    void saveNeverWaitsOnAReader_data();
    void saveNeverWaitsOnAReader();
    void engineLocksOutliveOtherHandles();
    void descriptorsDoNotPileUp();
    void backupAndCheckSeeTheSavesInTheLog();
};

namespace {

// The mode a table file's header says it is in: 1 rollback journal, 2 log.
int headerMode(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return quint8(f.read(100).at(18));
}

// A statement of another connection stepped to its first row and left there: a reader in the middle of
// its result, as a query's reader is while it walks a large journal.
struct OpenReader {
    explicit OpenReader(const QString& path, const char* sql) {
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        stepped = sqlite3_step(stmt) == SQLITE_ROW;
    }
    ~OpenReader() {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    QString text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    bool stepped = false;
};

std::optional<Mode> modeNamed(const QString& name) {
    if (name == "share") return Mode::Rollback;
    return std::nullopt;
}

} // namespace

void TestJournalMode::modeAndDurabilityFollowTheFolder_data() {
    QTest::addColumn<QString>("madeOn");   // "disk" or "share": where the folder was made
    QTest::addColumn<QString>("openedOn"); // where it is opened
    QTest::addColumn<int>("header");       // the mode the file is in once opened
    QTest::addColumn<int>("synchronous");  // the engine's durability setting on it: 2 FULL, 3 EXTRA
    QTest::newRow("made and opened on a local disk") << "disk"
                                                     << "disk" << 2 << 2;
    QTest::newRow("made and opened on a share") << "share"
                                                << "share" << 1 << 3;
    QTest::newRow("moved from a local disk to a share") << "disk"
                                                        << "share" << 1 << 3;
    QTest::newRow("moved from a share to a local disk") << "share"
                                                        << "disk" << 2 << 2;
}

// Each table file is in the mode of where its folder lies, also after the folder moved, with the
// durability that goes with the mode.
void TestJournalMode::modeAndDurabilityFollowTheFolder() {
    QFETCH(QString, madeOn);
    QFETCH(QString, openedOn);
    QFETCH(int, header);
    QFETCH(int, synchronous);
    auto restore = qScopeGuard([] { journalmode::setForEveryFolder(std::nullopt); });
    QTemporaryDir dir;
    journalmode::setForEveryFolder(modeNamed(madeOn));
    basefolder::create(dir.path());
    const QString j3 = QDir(dir.path()).filePath("J3.db");
    QCOMPARE(headerMode(j3), madeOn == "share" ? 1 : 2);
    journalmode::setForEveryFolder(modeNamed(openedOn));
    TDM dm(dir.path());
    DbFixture::add(dm.Table3, "1");
    QCOMPARE(headerMode(j3), header);
    const QString schema = dm.database.attach(tables::decrees());
    sqlite::Statement setting(dm.database.connection(), QStringLiteral("PRAGMA %1.synchronous").arg(schema));
    QVERIFY(setting.step());
    QCOMPARE(int(setting.columnInt(0)), synchronous);
    QCOMPARE(QFileInfo::exists(j3 + "-wal"), header == 2);
}

void TestJournalMode::saveNeverWaitsOnAReader_data() {
    QTest::addColumn<bool>("otherCopy");
    QTest::newRow("another copy's save") << true;
    QTest::newRow("the reading copy's own save") << false;
}

// While a reader is in the middle of the journal, a save of a record it has not reached yet goes through
// at once; the reader goes on seeing the journal as it was when it began.
void TestJournalMode::saveNeverWaitsOnAReader() {
    QFETCH(bool, otherCopy);
    DbFixture db;
    for (const char* nom : {"1", "2", "3"})
        DbFixture::add(db.dm->Table3, nom, {"Isp=Иванова"});
    const int limit = waiting::limit();
    waiting::setLimit(300);
    auto restore = qScopeGuard([limit] { waiting::setLimit(limit); });
    Peer other;
    if (otherCopy) QCOMPARE(other.ask("open " + db.dir.path()), QStringLiteral("ok"));
    OpenReader reader(QDir(db.dir.path()).filePath("J3.db"), "SELECT Nom, Isp FROM \"J3.db\" ORDER BY Nom");
    QVERIFY(reader.stepped);
    QElapsedTimer saved;
    saved.start();
    if (otherCopy) {
        for (const char* step : {"edit 2", "set Isp Петров", "post"})
            QCOMPARE(other.ask(QString::fromUtf8(step)), QStringLiteral("ok"));
    } else {
        Table& t = db.dm->Table3;
        QVERIFY(t.locate("Nom", "2"));
        t.edit();
        t.fieldByName("Isp").setValue(QStringLiteral("Петров"));
        t.post();
    }
    // A save kept out by the reader would wait the limit out and be refused (the stored values below say
    // so); the time only rules out a wait far beyond it. A save's own sync may take some hundred ms on a
    // loaded machine under the sanitizers.
    QVERIFY2(saved.elapsed() < 3000, qPrintable(QString::number(saved.elapsed())));
    QCOMPARE(sqlite3_step(reader.stmt), SQLITE_ROW);
    QCOMPARE(reader.text(0), QStringLiteral("2"));
    QCOMPARE(reader.text(1), QStringLiteral("Иванова"));
    QCOMPARE(DbFixture::stored(db.dm->database, tables::decrees(), "Isp"),
             (QStringList{"Иванова", "Петров", "Иванова"}));
}

// Another handle of a table file opened and closed in the same process (a second database on the folder,
// as a query's reader is, opening and closing again) leaves the engine's own locks on the file in place:
// on POSIX systems closing any descriptor of a file drops every lock the process holds on it, and then
// another copy could take the file for its own while this one still works in its log.
void TestJournalMode::engineLocksOutliveOtherHandles() {
#ifdef Q_OS_WIN
    QSKIP(
        "a fault of POSIX locks: on Windows a lock belongs to its own handle and closing another drops none");
#endif
    DbFixture db;
    DbFixture::add(db.dm->Table3, "1");
    const QString j3 = QDir(db.dir.path()).filePath("J3.db");
    Peer probe;
    QCOMPARE(probe.ask("probe " + j3), QStringLiteral("locked"));
    {
        TDM second(db.dir.path());
        QCOMPARE(second.Table3.recordCount(), qint64(1));
    }
    QCOMPARE(probe.ask("probe " + j3), QStringLiteral("locked"));
    db.dm.reset();
    QCOMPARE(probe.ask("probe " + j3), QStringLiteral("free"));
}

// The handles kept for the engine's locks serve the next database on the folder: a copy that opens and
// closes databases all day (a query's reader each time one is busy) does not run out of them.
void TestJournalMode::descriptorsDoNotPileUp() {
#ifdef Q_OS_LINUX
    DbFixture db;
    const auto open = [] { return QDir(QStringLiteral("/proc/self/fd")).count(); };
    { TDM second(db.dir.path()); }
    const auto before = open();
    for (int i = 0; i < 30; ++i) {
        TDM second(db.dir.path());
        QCOMPARE(second.Table3.recordCount(), qint64(0));
    }
    QVERIFY2(open() <= before + 2, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(open())));
#else
    QSKIP("counted through /proc");
#endif
}

// The saves of a copy still at work lie in the log, not yet in the file: the backup copies them, into files
// that hold the whole table alone, and the check counts them.
void TestJournalMode::backupAndCheckSeeTheSavesInTheLog() {
    DbFixture db;
    for (int i = 1; i <= 5; ++i)
        DbFixture::add(db.dm->Table3, QString::number(i));
    const QString j3 = QDir(db.dir.path()).filePath("J3.db");
    QVERIFY(QFileInfo(j3 + "-wal").size() > 0);
    QTemporaryDir copy;
    const QString dest = copy.path() + "/backup";
    folderbackup::run(db.dir.path(), dest, tables::all());
    const QString copied = QDir(dest).filePath("J3.db");
    QVERIFY(!QFileInfo::exists(copied + "-wal"));
    QCOMPARE(headerMode(copied), 1);
    QCOMPARE(rawColumn(copied, "SELECT count(*) FROM \"J3.db\""), QStringList{"5"});
    for (const foldercheck::TableReport& t : foldercheck::run(db.dir.path(), tables::all())) {
        QVERIFY2(t.problems.isEmpty(), qPrintable(t.fileName + ": " + t.problems.join(u';')));
        if (t.fileName == "J3.db") QCOMPARE(t.records, qint64(5));
    }
    // The program's copy works on, and the tools left nothing of theirs beside the files.
    DbFixture::add(db.dm->Table3, "6");
    QCOMPARE(db.dm->Table3.recordCount(), qint64(6));
}

QTEST_GUILESS_MAIN(TestJournalMode)
#include "tst_journalmode.moc"
