// vedomir-base import end to end: a folder of old tables in the office's layout comes across complete,
// RTF summaries byte for byte; a folder damaged in one spot loses that spot only, and the summary and the
// exit status say so; a base is never overwritten; a failure leaves nothing behind.

#include "DamagedFolders.h"
#include "Database.h"
#include "DbFixture.h"
#include "Engine.h"
#include "Import.h"
#include "OfficeTables.h"
#include "ParadoxWriter.h"
#include "PgSchema.h"
#include "Query.h"
#include "RawTables.h"
#include "Rtf.h"
#include "TDM.h"
#include "Tables.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextStream>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run runImport(const QStringList& args) {
    Run run;
    QTextStream out(&run.out), err(&run.err);
    run.code = importCommand(args, out, err);
    out.flush();
    err.flush();
    return run;
}

// Every stored field of every record, in the order of the records' numbers, as the engines store them.
QList<QVariantList> storedRows(const QString& folder, const TableDef& def) {
    Database db(folder);
    QStringList columns;
    for (const FieldDef& f : def.storedFields())
        columns << Database::quoted(f.name);
    Query select(QStringLiteral("Rows"), db);
    select.setTables({def});
    select.setFieldDefsDeclared(def.storedFields());
    select.setSql({QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                       .arg(columns.join(u','), Database::quoted(def.fileName),
                            db.onServer() ? pg::schema::rowidColumn(def) : QStringLiteral("rowid"))});
    select.open();
    QList<QVariantList> rows;
    const QList<FieldDef> fields = def.storedFields();
    for (qint64 i = 0; i < select.recordCount(); ++i, select.next()) {
        QVariantList row;
        for (int f = 0; f < fields.size(); ++f)
            row << storedForm(fields[f].type, select.currentRecord().values.value(f));
        rows << row;
    }
    return rows;
}

// Every stored value of `def` in `folder` against the rows a faithful import keeps, value by value.
void compareRows(const QString& folder, const TableDef& def, const QList<QVariantList>& want) {
    const QList<QVariantList> rows = storedRows(folder, def);
    QCOMPARE(rows.size(), want.size());
    const QList<FieldDef> fields = def.storedFields();
    for (int r = 0; r < rows.size(); ++r)
        for (int f = 0; f < fields.size(); ++f)
            if (rows[r][f] != want[r][f])
                QFAIL(qPrintable(QStringLiteral("%1 record %2 field %3: «%4», expected «%5»")
                                     .arg(def.fileName)
                                     .arg(r + 1)
                                     .arg(fields[f].name, rows[r][f].toString().left(80),
                                          want[r][f].toString().left(80))));
}

TableDef tableNamed(const QString& fileName) {
    for (const TableDef& t : tables::all())
        if (t.fileName == fileName) return t;
    qFatal("no table %s", qPrintable(fileName));
}

// The summary's lines after its table, but those on tables or fields the old folder lacks, and the code
// page lines not in `listed`.
QStringList notes(const QString& out, const QStringList& listed) {
    QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    const qsizetype table = lines.indexOf(QRegularExpression(QStringLiteral("Таблица .*")));
    lines = lines.mid(table + 1 + tables::all().size());
    QStringList kept;
    for (const QString& line : lines) {
        if (line.endsWith(QStringLiteral("создана пустая")) ||
            line.contains(QStringLiteral(": в старой таблице нет полей")) ||
            line.contains(QStringLiteral(": не перенесены поля")))
            continue;
        if (line.contains(QStringLiteral(": кодовая страница ")) && !listed.contains(line)) continue;
        kept << line;
    }
    return kept;
}

// The column of field `name` in the rows storedRows() gives.
int columnOf(const TableDef& def, const QString& name) {
    const QList<FieldDef> fields = def.storedFields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) return i;
    return -1;
}

// Entries of `folder` other than . and .., hidden ones included.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

office::Layout layout(const QString& fileName, int codePage = 866, int headerCodePage = -1,
                      const QString& sortOrder = QStringLiteral("cyrr")) {
    office::Layout l;
    l.fileName = fileName;
    l.codePage = codePage;
    l.headerCodePage = headerCodePage;
    l.sortOrder = sortOrder;
    return l;
}

struct OldTable {
    TableDef def;
    office::Layout layout;
    int count;
};

// The office's eight tables, named in mixed letter case, in three code pages; the letters journal keeps
// its four undeclared fields between the declared ones and names a Western code page with a Cyrillic sort
// order, as tables copied between machines do.
QList<OldTable> officeTables() {
    QList<OldTable> t;
    t.append({tables::decrees(), layout("J3.DB"), 120});
    office::Layout letters = layout("j2.db", 866, 1252);
    letters.fieldOrder =
        QStringList{"Nom",   "Date",     "Nom_a",   "Date_a",  "REZ_A",       "Nom_org", "Fabula",  "Isp",
                    "Arh",   "Date_org", "Control", "Nom_isx", "Tip_control", "Isp1",    "Isp2",    "Isp3",
                    "Punkt", "Punkt1",   "Punkt2",  "Punkt3",  "Kurator",     "Zaiav",   "Adres_z", "Rez"};
    t.append({tables::letters(), letters, 90});
    t.append({tables::outgoing(), layout("ICX.db", 1251, -1, "ancyrr"), 40});
    office::Layout executors = layout("isp.DB");
    executors.lastAutoIncrement = 100;
    t.append({tables::executors(), executors, 12});
    t.append({tables::curators(), layout("Rez.db"), 5});
    t.append({tables::documentTypes(), layout("TIP.DB", 1251, -1, "ancyrr"), 6});
    t.append({tables::organisations(), layout("org.db"), 9});
    t.append({tables::adminJournal(), layout("j1.db", 1251, -1, "ancyrr"), 30});
    return t;
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT

private slots:
    void wholeOffice_data() { engines::only(); }

    // Into a new folder of table files, or onto the server an existing folder's server.conf names.
    void wholeOffice() {
        QFETCH(QString, engine);
        QTemporaryDir work;
        const QString old = work.filePath("old");
        const QString base = work.filePath("Tavrix/base");
        QVERIFY(QDir().mkpath(old));
        if (engine == u"server") {
            QVERIFY(QDir().mkpath(base));
            if (!useEngine(engine, base)) QSKIP(NO_PG_SERVER);
        }
        QMap<QString, QList<QVariantList>> expected;
        for (const OldTable& t : officeTables())
            expected[t.def.fileName] = office::writeTable(old, t.def, t.layout, t.count);

        const Run run = runImport({old, base});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("100%  312 из 312 записей")), qPrintable(run.err));
        // The new folder is open to whom any new folder is: the clerks' copies share it.
        QCOMPARE(QFileInfo(base).permissions(), QFileInfo(old).permissions());

        for (const OldTable& t : officeTables()) {
            compareRows(base, t.def, expected[t.def.fileName]);
            if (QTest::currentTestFailed()) return;
            QVERIFY2(
                run.out.contains(QRegularExpression(QStringLiteral("%1\\s+%2\\s+%3\\s+%3\\s+0\\n")
                                                        .arg(QRegularExpression::escape(t.def.fileName),
                                                             QRegularExpression::escape(t.layout.fileName))
                                                        .arg(t.count))),
                qPrintable(run.out));
        }
        QVERIFY2(!run.out.contains(QStringLiteral("не перенесен")), qPrintable(run.out));
        QVERIFY2(run.out.endsWith(QStringLiteral("\nИтог: перенесено всё.\n")), qPrintable(run.out));

        // Summaries come back byte for byte and read through the codec into the text they hold.
        const QList<QVariantList> decrees = storedRows(base, tables::decrees());
        const int fabula = 5;
        for (int r : {3, 5, 17}) {
            QString text;
            const QByteArray rtf = office::rtfSummary(r, office::summaryLength(r), &text);
            const QString stored = decrees[r - 1][fabula].toString();
            QCOMPARE(rtf::memoBytes(stored), rtf);
            QTextDocument doc;
            rtf::load(stored, doc);
            QCOMPARE(doc.toPlainText().trimmed(), text);
        }

        // The old numbering goes on: the old header keeps the last number given (100), so the next
        // executor gets the one after it.
        {
            TDM dm(base);
            dm.Table4.insert();
            dm.Table4.fieldByName("Fio").setValue(QStringLiteral("Новиков"));
            dm.Table4.post();
            QCOMPARE(dm.Table4.fieldByName("Nom").value().toLongLong(), 101);
        }

        // A second import into the same folder is refused and changes nothing.
        const QStringList before = entries(base);
        const QStringList tablesBefore = raw::snapshot(base);
        const Run again = runImport({old, base});
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains(QStringLiteral("уже есть таблицы базы")), qPrintable(again.err));
        QCOMPARE(entries(base), before);
        QCOMPARE(raw::snapshot(base), tablesBefore);
        QCOMPARE(entries(work.filePath("Tavrix")), QStringList{"base"});
    }

    // A table whose chain of blocks is broken stops the import with its message, and so does a server that
    // refuses the last table: no base, no table on the server and no temporary folder are left.
    void failureLeavesNothing_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("words");
        const QString chain = QStringLiteral("Файл «ICX.db»: первый блок данных 300 за пределами файла");
        QTest::newRow("files: new folder") << "files" << false << "chain broken" << chain;
        QTest::newRow("files: existing empty folder") << "files" << true << "chain broken" << chain;
        QTest::newRow("server: chain broken") << "server" << true << "chain broken" << chain;
        QTest::newRow("server: the last table refused")
            << "server" << true << "refused" << QStringLiteral("Не удалось записать таблицу «J1.DB»");
    }

    void failureLeavesNothing() {
        QFETCH(QString, engine);
        QFETCH(bool, targetExists);
        QFETCH(QString, trouble);
        QFETCH(QString, words);
        QTemporaryDir work;
        const QString old = work.filePath("old");
        QVERIFY(QDir().mkpath(old));
        for (const OldTable& t : officeTables())
            office::writeTable(old, t.def, t.layout, t.count);
        const QString base = work.filePath("base");
        if (targetExists) QVERIFY(QDir().mkpath(base));
        if (!useEngine(engine, base)) QSKIP(NO_PG_SERVER);
        if (trouble == "chain broken") {
            // The outgoing register's header sends the chain of data blocks beyond the file: which
            // records there are is lost with it.
            QFile db(QDir(old).filePath("ICX.db"));
            QVERIFY(db.open(QIODevice::ReadWrite));
            QVERIFY(db.seek(0x0E));
            QCOMPARE(db.write(QByteArray("\x2C\x01", 2)), 2);
            db.close();
        }
        const auto server = raw::server(base);
        auto dropTrap = qScopeGuard([&] {
            if (server) raw::serverRows(*server, "DROP EVENT TRIGGER IF EXISTS trap");
        });
        if (trouble == "refused")
            // The administration journal, copied last, refuses every record: the tables before it are
            // on the server by then, in the transaction that is to be rolled back.
            raw::serverRows(
                *server,
                "CREATE FUNCTION trap() RETURNS event_trigger LANGUAGE plpgsql AS $$ BEGIN IF EXISTS "
                "(SELECT 1 FROM pg_event_trigger_ddl_commands() WHERE command_tag = 'CREATE TABLE' "
                "AND object_identity LIKE '%j1.db%') THEN EXECUTE 'ALTER TABLE \"j1.db\" ADD CHECK "
                "(false)'; END IF; END $$; CREATE EVENT TRIGGER trap ON ddl_command_end EXECUTE "
                "FUNCTION trap()");
        // On the server: no table, no register, nothing else of ours.
        const QStringList before =
            raw::snapshot(work.path()) + (targetExists ? raw::snapshot(base) : QStringList());

        const Run run = runImport({old, base});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(words), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Новая база не создана")), qPrintable(run.err));
        QCOMPARE(entries(work.path()), targetExists ? QStringList({"base", "old"}) : QStringList{"old"});
        QCOMPARE(raw::snapshot(work.path()) + (targetExists ? raw::snapshot(base) : QStringList()), before);
    }

    // Records the new tables cannot take are listed with the reason; the rest come across. A date the
    // program cannot show leaves only its field blank, listed with the value.
    void refusedRecordsListed() {
        QTemporaryDir work;
        const QString old = work.filePath("old");
        QVERIFY(QDir().mkpath(old));
        const TableDef def = tables::documentTypes();
        paradoxwriter::Writer types({{"Nazv", 'A', 40}}, 866);
        types.add({QStringLiteral("Распоряжение")});
        types.add({QStringLiteral("Очень длинное название типа документа")});
        types.add({QVariant()});
        types.write(QDir(old).filePath("Tip.db"));
        paradoxwriter::Writer decrees({{"Nom", 'A', 15}, {"Date", 'D', 4}, {"Control", 'D', 4}}, 866);
        decrees.add({QStringLiteral("1"), QDate(2003, 2, 1), QDate(2003, 3, 1)});
        decrees.add({QStringLiteral("1"), QDate(2003, 2, 1), QVariant()});
        decrees.add({QStringLiteral("2"), QDate(2003, 2, 1), QDate(10000, 1, 1)});
        decrees.add({QStringLiteral("3"), QDate(2003, 2, 2), QVariant()});
        decrees.write(QDir(old).filePath("J3.db"));

        const Run run = runImport({old, work.filePath("base")});
        QVERIFY2(run.code == 3, qPrintable(run.err));
        QVERIFY2(
            run.out.endsWith(QStringLiteral("\nИтог: перенесено не всё — не перенесено записей: 2; оставлено "
                                            "пустыми полей с датами: 1; подробности выше.\n")),
            qPrintable(run.out));
        QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("J3\\.db\\s+J3\\.db\\s+4\\s+3\\s+1\\n"))),
                 qPrintable(run.out));
        QVERIFY2(
            run.out.contains(QRegularExpression(QStringLiteral("Tip\\.db\\s+Tip\\.db\\s+3\\s+2\\s+1\\n"))),
            qPrintable(run.out));
        QVERIFY2(run.out.contains(
                     QStringLiteral("J3.db, запись 2 не перенесена: ключ «1 от 01.02.2003» уже есть")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("J3.db, запись 3: поле Control оставлено пустым, в старой "
                                                 "таблице в нём «01.01.10000»")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral(
                     "Tip.db, запись 2 не перенесена: в поле Nazv 37 знаков, а в нём помещается 25")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("Isp.db: в старой папке нет такой таблицы, создана пустая")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(
                     QStringLiteral("J3.db: в старой таблице нет полей, они оставлены пустыми: Nom_a")),
                 qPrintable(run.out));
        const QList<QVariantList> rows = storedRows(work.filePath("base"), tables::decrees());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1][0].toString(), QStringLiteral("2"));
        QCOMPARE(rows[1][1].toString(), QStringLiteral("2003-02-01"));
        QVERIFY(rows[1][columnOf(tables::decrees(), "Control")].isNull());
        QCOMPARE(rows[2][0].toString(), QStringLiteral("3"));
        QCOMPARE(storedRows(work.filePath("base"), def).size(), 2);
    }

    // Dates no calendar of the program shows: the record comes across with that field blank.
    void impossibleDateLeftBlank_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("year 10000") << QDate(10000, 1, 1) << "01.01.10000";
        QTest::newRow("year 25000") << QDate(25000, 7, 31) << "31.07.25000";
        QTest::newRow("before year 1") << QDate(-40, 3, 5) << "05.03.-40";
    }

    void impossibleDateLeftBlank() {
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        QTemporaryDir work;
        const QString old = work.filePath("old");
        QVERIFY(QDir().mkpath(old));
        paradoxwriter::Writer decrees(
            {{"Nom", 'A', 15}, {"Date", 'D', 4}, {"Isp", 'A', 25}, {"Control", 'D', 4}}, 866);
        decrees.add({QStringLiteral("7"), QDate(2004, 5, 6), QStringLiteral("Сидоров"), date});
        decrees.write(QDir(old).filePath("J3.db"));

        const Run run = runImport({old, work.filePath("base")});
        QVERIFY2(run.code == 3, qPrintable(run.err));
        QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("J3\\.db\\s+J3\\.db\\s+1\\s+1\\s+0\\n"))),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("J3.db, запись 1: поле Control оставлено пустым, в старой "
                                                 "таблице в нём «%1»")
                                      .arg(shown)),
                 qPrintable(run.out));
        const TableDef def = tables::decrees();
        const QList<QVariantList> rows = storedRows(work.filePath("base"), def);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][columnOf(def, "Nom")].toString(), QStringLiteral("7"));
        QCOMPARE(rows[0][columnOf(def, "Isp")].toString(), QStringLiteral("Сидоров"));
        QVERIFY(rows[0][columnOf(def, "Control")].isNull());
    }

    // A table whose file ends inside its last blocks: the records wholly inside come across, and the
    // summary says the file was cut and how many of the header's records were found.
    void cutTableImported_data() {
        QTest::addColumn<int>("cutTo");
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("status"); // 4: nothing left out, 3: records left out
        // 200 records of 25 bytes: 163 in the first 4,096-byte block, 37 (931 bytes) in the second.
        const int secondBlock = 0x800 + 4096;
        QTest::newRow("unused tail of the last block missing") << secondBlock + 931 << 200 << 4;
        QTest::newRow("last block cut inside a record") << secondBlock + 6 + 30 * 25 + 10 << 193 << 3;
        QTest::newRow("last block missing") << secondBlock << 163 << 3;
        for (int k = 1; k <= 6; ++k)
            QTest::addRow("last record cut %d bytes before its end", k)
                << secondBlock + 6 + 37 * 25 - k << 199 << 3;
    }

    void cutTableImported() {
        QFETCH(int, cutTo);
        QFETCH(int, found);
        QFETCH(int, status);
        QTemporaryDir work;
        const QString old = work.filePath("old");
        QVERIFY(QDir().mkpath(old));
        paradoxwriter::Writer types({{"Nazv", 'A', 25}}, 866);
        for (int i = 1; i <= 200; ++i)
            types.add({QStringLiteral("Тип документа %1").arg(i)});
        types.write(QDir(old).filePath("TIP.DB"));
        QFile file(QDir(old).filePath("TIP.DB"));
        QCOMPARE(file.size(), qint64(0x800 + 2 * 4096));
        QVERIFY(file.resize(cutTo));

        const Run run = runImport({old, work.filePath("base")});
        QVERIFY2(run.code == status, qPrintable(run.err));
        QVERIFY2(run.out.contains(QRegularExpression(
                     QStringLiteral("Tip\\.db\\s+TIP\\.DB\\s+%1\\s+%1\\s+0\\n").arg(found))),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("Tip.db: файл «TIP.DB» обрывается раньше, чем указано в его "
                                                 "заголовке; перенесены записи, целиком лежащие в файле: "
                                                 "найдено %1 из 200 по заголовку")
                                      .arg(found)),
                 qPrintable(run.out));
        const QList<QVariantList> rows = storedRows(work.filePath("base"), tables::documentTypes());
        QCOMPARE(rows.size(), found);
        QCOMPARE(rows.last()[0].toString(), QStringLiteral("Тип документа %1").arg(found));
    }

    // One damaged spot costs that spot only: each damaged folder comes across value by value as a
    // faithful import keeps it, the summary names every damaged spot in exactly these words, and the exit
    // status says whether anything was left out.
    void damagedFolder_data() {
        QTest::addColumn<damaged::Case>("make");
        QTest::newRow("memo file: unused tail of its last block cut") << damaged::Case(damaged::memoTailCut);
        QTest::newRow("memo file: cut inside its last memo") << damaged::Case(damaged::memoCut);
        QTest::newRow("memo pointer past the end of the memo file") << damaged::Case(damaged::pointerPastEnd);
        QTest::newRow("header counts more records than the blocks hold")
            << damaged::Case(damaged::headerCountsMore);
        QTest::newRow("header counts fewer records than the blocks hold")
            << damaged::Case(damaged::headerCountsFewer);
        QTest::newRow("short lists under a wrong header beside long ones")
            << damaged::Case(damaged::shortListsUnderWrongHeader);
        QTest::newRow("short lists under a right header beside long ones")
            << damaged::Case(damaged::shortListsUnderRightHeader);
        QTest::newRow("lone short list nothing decides") << damaged::Case(damaged::shortListUndecidable);
        QTest::newRow("lone short list under a wrong header") << damaged::Case(damaged::shortListAlone);
        for (int k = 1; k <= 6; ++k)
            QTest::addRow("last record cut %d bytes before its end", k) << damaged::recordCutBeforeItsEnd(k);
        QTest::newRow("summary with nested tables") << damaged::Case(damaged::nestedTableRtf);
    }

    void damagedFolder() {
        QFETCH(damaged::Case, make);
        QTemporaryDir work;
        const QString old = work.filePath("old");
        const QString base = work.filePath("base");
        QVERIFY(QDir().mkpath(old));
        const damaged::Expected want = make(old);

        const Run run = runImport({old, base});
        QVERIFY2(run.code == want.status, qPrintable(run.err + run.out));
        QStringList table;
        for (const QString& line : run.out.split(u'\n'))
            table << line.simplified();
        for (const QString& row : want.tableRows)
            QVERIFY2(table.contains(row), qPrintable(run.out));
        QCOMPARE(notes(run.out, want.lines).join(u'\n'), want.lines.join(u'\n'));
        for (auto it = want.rows.cbegin(); it != want.rows.cend(); ++it) {
            compareRows(base, tableNamed(it.key()), it.value());
            if (QTest::currentTestFailed()) return;
        }
        for (const damaged::RtfText& t : want.texts) {
            const TableDef def = tableNamed(t.table);
            QTextDocument doc;
            rtf::load(storedRows(base, def)[t.record - 1][columnOf(def, t.field)].toString(), doc);
            QCOMPARE(doc.toPlainText(), t.plain);
        }
    }

    // The code page of each table is named with where it came from; text that does not read as Russian
    // in it is either read in the code page under which it does, or named with the --codepage that reads it.
    void codePageNamed_data() {
        QTest::addColumn<int>("written"); // the code page the text is in
        QTest::addColumn<int>("header");  // the code page the header names
        QTest::addColumn<QString>("sortOrder");
        QTest::addColumn<int>("option");     // --codepage, 0 for none
        QTest::addColumn<bool>("readRight"); // the text arrives as written
        QTest::addColumn<QStringList>("says");
        QTest::newRow("header right") << 866 << 866 << "cyrr" << 0 << true
                                      << QStringList{"Tip.db: кодовая страница 866 — по заголовку таблицы\n"};
        QTest::newRow("Cyrillic sort order over a Western header")
            << 866 << 1252 << "cyrr" << 0 << true
            << QStringList{
                   "Tip.db: кодовая страница 866 — по порядку сортировки «cyrr» (в заголовке 1252)\n"};
        QTest::newRow("DOS header 437 over 866 text")
            << 866 << 437 << "ascii" << 0 << true
            << QStringList{"Tip.db: кодовая страница 866 — взята вместо 437 (по заголовку таблицы): под 437 "
                           "текст не похож на русский — западные буквы со знаками, например «ÅÑΓα«ó Å.Å.»",
                           "под 866 текст читается по-русски («Петров П.П.»)"};
        QTest::newRow("header 936 over cp1251 text")
            << 1251 << 936 << "" << 0 << true
            << QStringList{
                   "Tip.db: кодовая страница 1251 — взята вместо 866 (в заголовке 936, такой программа "
                   "не знает; принята 866): под 866 текст не похож на русский — псевдографика, например "
                   "«╧хЄЁют ╧.╧.»",
                   "под 1251 текст читается по-русски («Петров П.П.»)"};
        QTest::newRow("Western header over cp1251 text")
            << 1251 << 1252 << "ANSIINTL" << 0 << true
            << QStringList{"взята вместо 1252 (по заголовку таблицы): под 1252 текст не похож на русский — "
                           "западные буквы со знаками, например «Ïåòðîâ Ï.Ï.»"};
        QTest::newRow("wrong --codepage is kept and named")
            << 866 << 866 << "cyrr" << 1252 << false
            << QStringList{"Tip.db: кодовая страница 1252 — задана в --codepage\n",
                           "Tip.db: внимание: текст под кодовой страницей 1252 не похож на русский (",
                           "под 866 он читается по-русски («Петров П.П.»): повторите импорт с --codepage "
                           "866\n"};
    }

    void codePageNamed() {
        QFETCH(int, written);
        QFETCH(int, header);
        QFETCH(QString, sortOrder);
        QFETCH(int, option);
        QFETCH(bool, readRight);
        QFETCH(QStringList, says);
        QTemporaryDir work;
        const QString old = work.filePath("old");
        QVERIFY(QDir().mkpath(old));
        const QStringList names{"Петров П.П.", "Распоряжение", "Постановление", "Письмо гражданина"};
        paradoxwriter::Writer types({{"Nazv", 'A', 25}}, written, sortOrder);
        types.setHeaderCodePage(header);
        for (const QString& n : names)
            types.add({n});
        types.write(QDir(old).filePath("Tip.db"));

        QStringList args;
        if (option != 0) args << "--codepage" << QString::number(option);
        const Run run = runImport(args << old << work.filePath("base"));
        // A warning is a remark: nothing was left out, but the text is to be checked.
        QVERIFY2(run.code == (readRight ? 0 : 4), qPrintable(run.err));
        const QString said = run.out.split(u'\n').filter(QStringLiteral("Tip.db:")).join(u'\n');
        for (const QString& s : says)
            QVERIFY2(run.out.contains(s), qPrintable(said));
        QCOMPARE(run.out.contains(QStringLiteral("внимание")), !readRight);
        QStringList stored;
        for (const QVariantList& row : storedRows(work.filePath("base"), tables::documentTypes()))
            stored << row[0].toString();
        QCOMPARE(stored == names, readRight);
    }

    // A real Russian table (2,197 records in 866) under headers that name a Western code page: the text
    // itself tells the import which code page reads it.
    void realTableCodePage_data() {
        QTest::addColumn<int>("header");
        QTest::addColumn<QByteArray>("sortOrder");
        QTest::addColumn<QString>("says");
        QTest::newRow("as written") << 866 << QByteArray("cyrr")
                                    << "Org.db: кодовая страница 866 — по заголовку таблицы\n";
        QTest::newRow("DOS header")
            << 437 << QByteArray("intl")
            << "Org.db: кодовая страница 866 — взята вместо 437 (по заголовку таблицы)";
        QTest::newRow("Windows header") << 1252 << QByteArray("intl")
                                        << "Org.db: кодовая страница 866 — взята вместо 1252 (по заголовку "
                                           "таблицы)";
    }

    void realTableCodePage() {
        QFETCH(int, header);
        QFETCH(QByteArray, sortOrder);
        QFETCH(QString, says);
        QFile real(qEnvironmentVariable("VEDOMIR_TESTDATA") + "/paradox/cyrillic/of_cp866.db");
        QVERIFY(real.open(QIODevice::ReadOnly));
        QByteArray bytes = real.readAll();
        bytes[0x6A] = char(header & 0xFF);
        bytes[0x6B] = char(header >> 8);
        const qsizetype sortAt = bytes.indexOf(QByteArray("cyrr"));
        QVERIFY(sortAt > 0 && sortAt < 0x800);
        bytes.replace(sortAt, 4, sortOrder);
        QTemporaryDir work;
        const QString old = work.filePath("old");
        QVERIFY(QDir().mkpath(old));
        QFile copy(QDir(old).filePath("Org.db"));
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size());
        copy.close();

        const Run run = runImport({old, work.filePath("base")});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QString said = run.out.split(u'\n').filter(QStringLiteral("Org.db:")).join(u'\n');
        QVERIFY2(run.out.contains(says), qPrintable(said));
        QVERIFY2(!run.out.contains(QStringLiteral("внимание")), qPrintable(said));
        if (header != 866)
            QVERIFY2(
                run.out.contains(QStringLiteral("под 866 текст читается по-русски («АП-Т УЗТ-ПЕРЕНОСНОЙ»)")),
                qPrintable(said));
    }
};

QTEST_MAIN(TestImport)
#include "tst_import.moc"
