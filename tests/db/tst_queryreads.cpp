// A control query's result read by this copy while another copy saves: the query holds no lock on its
// table however the clerk or a register leaves it, its rows are those of the run, and a long result reads
// back whole.

#include "BulkLoad.h"
#include "DbFixture.h"
#include "Peer.h"
#include "ReportRun.h"
#include "ReportTemplate.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Decree 1001 + i, with a control date in 2026 and a summary of `summary` characters.
QVariantList decree(int i, int summary = 20) {
    QVariantList values(tables::decrees().storedFields().size());
    values[0] = QString::number(1001 + i);
    values[1] = QDate(2026, 1, 1);
    values[5] = QStringLiteral("%1 ").arg(i) + QString(summary, u'ж');
    values[6] = i % 2 ? QStringLiteral("Петров") : QStringLiteral("Иванова");
    values[8] = QDate(2026, 1, 1).addDays(i % 300);
    return values;
}

void fillDecrees(const QString& folder, int count, int summary = 20) {
    Database db(folder);
    BulkLoad load(db, tables::decrees());
    for (int i = 0; i < count; ++i)
        load.add(decree(i, summary));
    load.commit();
}

// A folder of the case's engine with `count` decrees; not ready on the server engine without a server.
struct Folder {
    QTemporaryDir dir;
    bool ready = true;
    Folder(const QString& engine, int count, int summary = 20) {
        ready = useEngine(engine, dir.path());
        if (!ready) return;
        basefolder::create(dir.path());
        fillDecrees(dir.path(), count, summary);
    }
};

#define ENGINE_FOLDER(folder, ...)                                                                           \
    QFETCH(QString, engine);                                                                                 \
    Folder folder(engine, __VA_ARGS__);                                                                      \
    if (!(folder).ready) QSKIP(NO_PG_SERVER)

class PageCounter : public report::PageSink {
public:
    void addPage(report::Page&&) override { ++pages; }
    int pages = 0;
};

const QDate today(2026, 12, 22);

// Another copy opens the folder and saves a decree (without a control date) waiting for nothing.
void otherCopySavesAtOnce(const QString& folder) {
    Peer other;
    QCOMPARE(other.ask("open " + folder), QStringLiteral("ok"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(other.ask("posts 1"), QStringLiteral("posted 1"));
    QCOMPARE(other.answer(), QStringLiteral("ok"));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QStringLiteral("the save took %1 ms").arg(clock.elapsed())));
}

} // namespace

class TestQueryReads : public QObject {
    Q_OBJECT

private slots:
    // However the result is left, the other copy's save is stored at once.
    void otherCopySavesWhileTheResultIsOpen_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("moves"); // next() after the run; -1: last()
        QTest::addColumn<QString>("current");
        engines::each([&](auto row) {
            row("Query6 just run") << "Query6" << 0 << "1001";
            row("Query6 in the middle") << "Query6" << 5 << "1006";
            row("Query6 at its end") << "Query6" << -1 << "1300";
            row("Query7 in the middle") << "Query7" << 3 << "1008";
        });
    }
    void otherCopySavesWhileTheResultIsOpen() {
        QFETCH(QString, query);
        QFETCH(int, moves);
        QFETCH(QString, current);
        ENGINE_FOLDER(folder, 300);
        TDM dm(folder.dir.path());
        Query& q = query == "Query7" ? dm.Query7 : dm.Query6;
        if (query == "Query7")
            q.run({{"I", QStringLiteral("Петров")}, {"D", today}});
        else
            q.run({{"D", today}});
        if (moves < 0) q.last();
        for (int i = 0; i < moves; ++i)
            q.next();

        otherCopySavesAtOnce(folder.dir.path());
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(q.fieldByName("Nom").asString(), current);
    }

    // A control register walks the result of the run, once; another copy saves in the middle of it.
    void registerRunsOverTheResultOfItsRun_data() { engines::only(); }
    void registerRunsOverTheResultOfItsRun() {
        ENGINE_FOLDER(folder, 300);
        TDM dm(folder.dir.path());
        dm.Query6.run({{"D", today}});
        report::ReportTemplate t(QStringLiteral("QR15"));
        t.dataset = &dm.Query6;
        t.detail = report::band(QStringLiteral("QRBand2"), report::BandKind::Detail, 13.5,
                                {report::fieldText(QStringLiteral("QRDBText1"), &dm.Query6,
                                                   QStringLiteral("Nom"), 0.0, 0.0, 5.8, 4.5)});
        Peer other;
        QCOMPARE(other.ask("open " + folder.dir.path()), QStringLiteral("ok"));
        QStringList listed;
        QString saved;
        report::RunOptions options;
        options.today = today;
        options.processEvents = false;
        options.cancelled = [&] {
            listed << dm.Query6.fieldByName("Nom").asString();
            if (listed.size() == 10) {
                saved = other.ask("posts 1");
                other.answer();
            }
            return false;
        };
        PageCounter pages;
        QCOMPARE(report::runReport(t, pages, options), report::RunResult::Finished);
        QCOMPARE(saved, QStringLiteral("posted 1"));
        // 299 steps between 300 rows; the record the other copy saved is not among them.
        QCOMPARE(listed.size(), 299);
        QCOMPARE(pages.pages, 300 / 20); // 20 bands of 13.5 mm a page
        QCOMPARE(dm.Query6.fieldByName("Nom").asString(), QStringLiteral("1300"));
    }

    // A long result opens with its first row while the rest is still being read; closed then, it stops
    // the reading at once, and the other copy's save waits for nothing. Run again, it reads to its end.
    void longResultOpensBeforeItIsRead_data() { engines::only(); }
    void longResultOpensBeforeItIsRead() {
        const int count = 30000;
        ENGINE_FOLDER(folder, count, 0);
        TDM dm(folder.dir.path());
        Query& q = dm.Query6;
        q.run({{"D", today}});
        QCOMPARE(q.recordCountIfRead(), qint64(-1));
        const int first = q.fieldByName("Nom").asString().toInt();
        QVERIFY2(first >= 1001 && first < 1001 + count, qPrintable(QString::number(first)));
        q.close();

        otherCopySavesAtOnce(folder.dir.path());
        QVERIFY(!QTest::currentTestFailed());

        q.run({{"D", today}});
        QCOMPARE(q.recordCount(), qint64(count)); // the saved decree has no control date
        QCOMPARE(q.recordCountIfRead(), qint64(count));
        q.last();
        QVERIFY(!q.fieldByName("Nom").asString().isEmpty());
    }

    // While the database's own connection has a transaction open (a bulk load, a copy, a backup's
    // snapshot) a query reads inside it: the rows loaded so far are in its result before the commit, and
    // gone from it once the load is rolled back.
    void queryInsideATransactionReadsWhatItSees_data() { engines::only(); }
    void queryInsideATransactionReadsWhatItSees() {
        ENGINE_FOLDER(folder, 0);
        TDM dm(folder.dir.path());
        {
            BulkLoad load(dm.database, tables::decrees());
            for (int i = 0; i < 3; ++i)
                load.add(decree(i));
            dm.Query6.run({{"D", today}});
            QCOMPARE(dm.Query6.recordCount(), qint64(3));
            dm.Query6.close();
        }
        dm.Query6.run({{"D", today}});
        QCOMPARE(dm.Query6.recordCount(), qint64(0));
    }

    // More rows than are kept in memory: every row reads back whole, forwards and backwards. The rows come
    // in the order the engine gives (no order is asked for), each exactly once.
    void longResultReadsBackWhole_data() { engines::only(); }
    void longResultReadsBackWhole() {
        const int count = 30000;
        ENGINE_FOLDER(folder, count, 300);
        TDM dm(folder.dir.path());
        Query& q = dm.Query6;
        q.run({{"D", today}});
        QCOMPARE(q.recordCount(), qint64(count));
        QStringList order;
        QSet<int> seen;
        for (q.first(); !q.eof(); q.next()) {
            const int n = q.fieldByName("Nom").asString().toInt() - 1001;
            QVERIFY(n >= 0 && n < count && !seen.contains(n));
            seen.insert(n);
            order << q.fieldByName("Nom").asString();
            if (n % 997) continue;
            QCOMPARE(q.fieldByName("Fabula").asString(), QStringLiteral("%1 ").arg(n) + QString(300, u'ж'));
            QCOMPARE(q.fieldByName("Control").asDate(), QDate(2026, 1, 1).addDays(n % 300));
        }
        QCOMPARE(seen.size(), count);
        q.prior();
        q.prior();
        QCOMPARE(q.fieldByName("Nom").asString(), order[count - 3]);
        q.first();
        QCOMPARE(q.fieldByName("Nom").asString(), order[0]);
    }

    // A copy of the program opened again and again: each time its first query's reading thread opens a
    // connection of its own and ends once the result is read, and the program goes on after every one.
    void readingThreadsEndCleanly_data() { engines::only(); }
    void readingThreadsEndCleanly() {
        ENGINE_FOLDER(folder, 20);
        for (int round = 0; round < 50; ++round) {
            TDM dm(folder.dir.path());
            dm.Query7.run({{"I", QStringLiteral("Петров")}, {"D", today}});
            QCOMPARE(dm.Query7.recordCount(), qint64(10));
        }
    }
};

QTEST_MAIN(TestQueryReads)
#include "tst_queryreads.moc"
