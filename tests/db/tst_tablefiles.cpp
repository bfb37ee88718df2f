// What the administrator is told about a table file that cannot be used: each kind of trouble in its own
// Russian words, at start-up and while the program works.

#include "DbError.h"
#include "DbFixture.h"
#include "DemoData.h"
#include "LayoutSteps.h"
#include "Peer.h"
#include "RawSqlite.h"
#include "Upgrade.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A second process holding the engine's lock on a file, as a copy in the middle of a save does.
struct Holder {
    QProcess process;
    // Starts the peer and returns once it has said a whole line, so the lock can be tested before
    // the test goes on. The line is left unread for held().
    explicit Holder(const QString& file) {
        process.start(QStringLiteral(VEDOMIR_UPGRADEPEER), {"hold", file});
        process.waitForStarted();
        // One arrival of data may bring only part of a line, so canReadLine() is asked again after
        // each. The loop also ends when the peer exits or stays silent for 20 seconds; held() then
        // finds no "held" and returns false.
        while (!process.canReadLine() && process.waitForReadyRead(20000)) {
        }
    }
    // Takes the peer's line out of the buffer, so it is to be called once for a holder.
    bool held() { return process.readLine().trimmed() == "held"; }
    ~Holder() {
        // Ends the peer's standard input, then waits for the process to go. One still running
        // after the wait is killed by the destructor of QProcess.
        process.closeWriteChannel();
        process.waitForFinished();
    }
};

// The words of a message once the paths are taken out: Russian only.
bool speaksRussian(QString message, const QString& folder) {
    // The folder is escaped because dots and backslashes mean something else in a pattern. The
    // match runs on to the closing quote and takes the file name too: «/tmp/x/J3.db» becomes «»,
    // which the next step removes.
    message.remove(
        QRegularExpression(QRegularExpression::escape(QDir::toNativeSeparators(folder)) + "[^»]*"));
    message.remove(QRegularExpression("«[^»]*»|Table3|Query6"));
    // Two Latin letters in a row count as a foreign word, a single one does not: "locked" left in
    // a message makes this false.
    return !message.contains(QRegularExpression("[A-Za-z]{2,}"));
}

} // namespace

// Both tests work on a folder of their own and differ in the moment of the trouble: before TDM
// opens the folder in the first, after it in the second. Qt Test runs a test once for each row
// that its _data slot adds.
class TestTableFiles : public QObject {
    Q_OBJECT
private slots:
    void openingTellsWhatIsWrong_data();
    void openingTellsWhatIsWrong();
    void engineErrorsAtWorkSpeakRussian_data();
    void engineErrorsAtWorkSpeakRussian();
};

void TestTableFiles::openingTellsWhatIsWrong_data() {
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error"); // %1 is the file's path, %2 the folder's
    // Taken from the program, so the expected texts follow when the layout version grows.
    const QString layout = QString::number(tables::layoutVersion());
    // Leaves %1 in the text; the test puts the path there.
    auto damaged = [](const QString& what) {
        return "Файл таблицы «%1» повреждён: " + what + "; восстановите таблицу из резервной копии";
    };
    QTest::newRow("header overwritten") << "header"
                                        << "J3.db" << damaged("испорчен его заголовок");
    QTest::newRow("cut short") << "cut"
                               << "J3.db" << damaged("он обрезан");
    QTest::newRow("empty") << "empty"
                           << "Isp.db" << damaged("он пуст");
    QTest::newRow("another program's database")
        << "sqlite"
        << "Tip.db"
        << "Файл «%1» не является таблицей программы: это база данных другой программы";
    QTest::newRow("old program's Paradox table")
        << "paradox"
        << "J2.db"
        << "Файл «%1» не является таблицей программы: это таблица Paradox прежней программы; перенесите "
           "старые таблицы командой «vedomir-base import»";
    QTest::newRow("some other file") << "text"
                                     << "Org.db"
                                     << "Файл «%1» не является таблицей программы";
    QTest::newRow("another table of ours") << "other table"
                                           << "Tip.db"
                                           << "Файл «%1» не является таблицей «Tip.db»: в нём другие данные";
    QTest::newRow("older layout")
        << "version 0"
        << "Rez.db"
        << "Таблица «%1» в формате прежней версии программы (версия формата 0, нужна " + layout +
               "): обновите базу командой «vedomir-base upgrade»";
    // Holds only while layoutVersion() is below 7.
    QTest::newRow("newer layout") << "version 7"
                                  << "Icx.DB"
                                  << "Таблица «%1» записана более новой версией программы (версия формата 7, "
                                     "эта программа знает до " +
                                         layout + "): работайте с базой новой версией программы";
    QTest::newRow("declared field missing") << "drop Adres_z"
                                            << "J2.db"
                                            << "В таблице «%1» нет поля «Adres_z»: обновите базу командой "
                                               "«vedomir-base upgrade»";
    QTest::newRow("another copy's save unfinished")
        << "hold"
        << "Org.db"
        << "Таблица «%1» занята другим пользователем: его запись ещё не закончена; повторите позже";
    QTest::newRow("held for maintenance")
        << "exclusive"
        << "Rez.db"
        << "Таблица «%1» закрыта другим пользователем на обслуживание базы: "
           "повторите, когда оно закончится";
    // With no file name, filePath() gives the folder itself. QString::arg() with two arguments
    // gives the first to the lowest marker present, here %2, so this text is filled from the path,
    // which equals the folder. A file name in this row would change the expected text.
    QTest::newRow("upgrade left unfinished")
        << "unfinished"
        << ""
        << "Обновление базы в папке «%2» не закончено: запустите «vedomir-base upgrade» ещё раз";
}

// Fills a folder, does the one harm the row names and expects TDM to refuse the folder with
// exactly the row's message. A trouble that matches no branch harms nothing, and the test then
// fails because the folder opens.
void TestTableFiles::openingTellsWhatIsWrong() {
    QFETCH(QString, trouble);
    QFETCH(QString, file);
    QFETCH(QString, error);
    // Declared before the holder and so destroyed after it: the second process has let the file go
    // by the time the folder is removed.
    QTemporaryDir dir;
    demodata::fill(dir.path(), QDate(2026, 12, 22));
    const QString path = QDir(dir.path()).filePath(file);
    Peer peer;
    std::unique_ptr<Holder> holder;
    // The first 100 bytes are the header of an SQLite file; the size and the rest stay as they
    // were.
    if (trouble == "header") overwrite(path, 0, QByteArray(100, '\0'));
    if (trouble == "cut") QFile::resize(path, QFileInfo(path).size() - 4096);
    if (trouble == "empty") QFile::resize(path, 0);
    // The old file has to go first: QFile::copy() does not overwrite, and SQL would run on the
    // table already there.
    if (trouble == "sqlite" || trouble == "paradox" || trouble == "text" || trouble == "other table")
        QFile::remove(path);
    if (trouble == "sqlite") rawColumn(path, "CREATE TABLE accounts (id, balance)");
    // The length 8 is given because the bytes contain zeros; without it the array would end after
    // the first byte. Repeated 64 times it makes 512 bytes.
    if (trouble == "paradox")
        overwrite(path, 0, QByteArray("\x1a\x00\x00\x08\x00\x02\x00\x00", 8).repeated(64));
    if (trouble == "text") overwrite(path, 0, "Это не таблица\n");
    if (trouble == "other table") QFile::copy(QDir(dir.path()).filePath("Isp.db"), path);
    if (trouble.startsWith("version")) rawColumn(path, "PRAGMA user_version = " + trouble.section(' ', 1));
    if (trouble.startsWith("drop")) {
        // Works on a copy of the definition, drops the field named in the row ("drop Adres_z"
        // gives "Adres_z") and makes the file anew from what remains.
        TableDef older = tables::letters();
        older.fields.removeIf([&](const FieldDef& f) { return f.name == trouble.section(' ', 1); });
        QFile::remove(path);
        Database::createTableFile(dir.path(), older);
    }
    if (trouble == "hold") {
        holder = std::make_unique<Holder>(path);
        QVERIFY(holder->held());
    }
    if (trouble == "exclusive") QCOMPARE(peer.ask("exclusive " + path), QStringLiteral("ok"));
    if (trouble == "unfinished") QDir(dir.path()).mkdir(upgrade::copyFolder);
    try {
        TDM dm(dir.path());
        QFAIL("the folder opened");
    } catch (const DbError& e) {
        QCOMPARE(e.message(),
                 error.arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(dir.path())));
    }
}

// The first two rows bear SQLite's own English texts for these errors, the kind of words that must
// not reach the message.
void TestTableFiles::engineErrorsAtWorkSpeakRussian_data() {
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("words"); // what the message must say
    QTest::newRow("database is locked") << "hold"
                                        << "занята другим пользователем";
    QTest::newRow("database disk image is malformed") << "garbled"
                                                      << "повреждён";
    // A folder in the journal's place: SQLite opens it on POSIX and then fails to write it; on Windows it
    // cannot open it at all.
#ifdef Q_OS_WIN
    QTest::newRow("journal cannot be written") << "journal"
                                               << "на месте файла таблицы или её журнала стоит папка";
#else
    QTest::newRow("journal cannot be written") << "journal"
                                               << "ошибка чтения или записи на диске";
#endif
}

// Faults that come up after start-up, as the engine reports them, reach the clerk in Russian (on a folder
// whose tables keep the rollback journal, as on a network share, where a copy's save keeps a reader out).
void TestTableFiles::engineErrorsAtWorkSpeakRussian() {
    QFETCH(QString, trouble);
    QFETCH(QString, words);
    // Set up before the folder is created and kept until the test ends, so it covers both the
    // making of the tables and the work on them.
    RollbackJournal journal;
    QTemporaryDir dir;
    basefolder::create(dir.path());
    const QString j3 = QDir(dir.path()).filePath("J3.db");
    {
        // 300 letters of two bytes make 600 bytes a record, about 120,000 for the 200 records: far
        // more than the 32,768 bytes the "garbled" case leaves whole. The block closes this TDM
        // before the next one opens the folder.
        TDM dm(dir.path());
        for (int i = 0; i < 200; ++i)
            DbFixture::add(dm.Table3, QString::number(i),
                           {"Fabula=" + QString(300, u'ж'), "Date=01.02.2026"});
    }
    // Outside the try block: the folder must still open without trouble here, since only later
    // errors are being tested.
    TDM dm(dir.path());
    std::unique_ptr<Holder> holder;
    QString message;
    try {
        if (trouble == "hold") {
            holder = std::make_unique<Holder>(j3);
            QVERIFY(holder->held());
            // Closed and prepared again so that open() has to read the file while the other
            // process holds it.
            dm.Query6.close();
            dm.Query6.prepare();
            dm.Query6.setParam("D", QDate(2026, 12, 22));
            dm.Query6.open();
        }
        if (trouble == "garbled") {
            // Every page past the first few: the records, not the header the start-up looks at.
            const qint64 size = QFileInfo(j3).size();
            // Starts at byte 32,768, so the first eight blocks of 4096 bytes stay whole.
            for (qint64 at = 8 * 4096; at < size; at += 4096)
                overwrite(j3, at, QByteArray(4096, '\x55'));
            // Reads through all the records, then reads again and goes to the last; whichever step
            // first meets a spoiled page throws and ends the case.
            for (dm.Table3.first(); !dm.Table3.eof(); dm.Table3.next()) {
            }
            dm.Table3.refresh();
            dm.Table3.last();
        }
        if (trouble == "journal") {
            // SQLite names the rollback journal after the database file with "-journal" added, so
            // the folder takes the very name that the next save needs.
            QDir(dir.path()).mkdir("J3.db-journal");
            DbFixture::add(dm.Table3, QStringLiteral("new"));
        }
        QFAIL("no error");
    } catch (const DbError& e) {
        message = e.message();
    }
    // Looks for the row's words anywhere in the message, then checks that the rest of it, without
    // paths and names, has no Latin words.
    QVERIFY2(message.contains(words), qPrintable(message));
    QVERIFY2(speaksRussian(message, dir.path()), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestTableFiles)
#include "tst_tablefiles.moc"
