// The control queries' conditions are answered from indexes of their journals, in a new folder (its table
// files or its tables on the server) and in a folder of table files of the earlier layout once it is
// upgraded.

#include "DbError.h"
#include "DbFixture.h"
#include "LayoutSteps.h"
#include "PgConnection.h"
#include "PgEngine.h"
#include "Upgrade.h"

#include <QtTest>

namespace {

Query& query(TDM& dm, const QString& name) {
    for (Query* q : {&dm.Query1, &dm.Query2, &dm.Query3, &dm.Query5, &dm.Query6, &dm.Query7})
        if (q->name() == name) return *q;
    throw std::logic_error("no such query");
}

// The tables as the first layout made them: no indexes for the control queries.
QList<TableDef> firstLayout() {
    QList<TableDef> defs = tables::all();
    for (TableDef& d : defs) {
        d.valueIndexes.clear();
        d.layout = 1;
    }
    return defs;
}

} // namespace

class TestQueryPlans : public QObject {
    Q_OBJECT

private slots:
    // The plan on the table files, and on the server: the server reads a table as small as a test's whole
    // rather than by an index, so its plan is asked with whole-table reads made the last resort, which
    // it still takes where no index answers the condition.
    void controlQueriesReadByIndex_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("fileStep");        // the plan's one step on the table files
        QTest::addColumn<QStringList>("serverSteps"); // the server's
        const auto onServer = [](const char* journal, const char* condition) {
            return QStringList{
                QStringLiteral("Bitmap Heap Scan on \"%1.db\" %1").arg(QLatin1String(journal)),
                QStringLiteral("Recheck Cond: (%1)").arg(QLatin1String(condition)),
                QStringLiteral("->  Bitmap Index Scan on \"%1.db_control_idx\"").arg(QLatin1String(journal)),
                QStringLiteral("Index Cond: (%1)").arg(QLatin1String(condition))};
        };
        const auto byExecutor = [](const char* journal) {
            return QStringList{QStringLiteral("Index Scan using \"%1.db_isp_control_idx\" on \"%1.db\" %1")
                                   .arg(QLatin1String(journal)),
                               QStringLiteral("Index Cond: ((isp = $1) AND (control <= $2))")};
        };
        engines::each([&](auto row) {
            row("Query1") << "Query1"
                          << "SEARCH J1 USING INDEX J1.DB.control (Control<?)"
                          << onServer("j1", "control <= $1");
            row("Query2") << "Query2"
                          << "SEARCH J1 USING INDEX J1.DB.isp_control (Isp=? AND Control<?)"
                          << byExecutor("j1");
            row("Query3") << "Query3"
                          << "SEARCH J2 USING INDEX J2.db.control (Control<?)"
                          << onServer("j2", "control <= $1");
            row("Query5") << "Query5"
                          << "SEARCH J2 USING INDEX J2.db.isp_control (Isp=? AND Control<?)"
                          << byExecutor("j2");
            row("Query6") << "Query6"
                          << "SEARCH J3 USING INDEX J3.db.control (Control<?)"
                          << onServer("j3", "control <= $1");
            row("Query7") << "Query7"
                          << "SEARCH J3 USING INDEX J3.db.isp_control (Isp=? AND Control<?)"
                          << byExecutor("j3");
        });
    }
    void controlQueriesReadByIndex() {
        QFETCH(QString, query);
        QFETCH(QString, fileStep);
        QFETCH(QStringList, serverSteps);
        ENGINE_FIXTURE(db);
        if (engine == u"server")
            static_cast<pg::PgEngine&>(db.dm->database.engine())
                .connection()
                .exec(QStringLiteral("SET enable_seqscan = off"));
        QCOMPARE(::query(*db.dm, query).plan(), engine == u"server" ? serverSteps : QStringList{fileStep});
    }

    void earlierFolderGainsTheIndexesByUpgrade() {
        QTemporaryDir dir;
        for (const TableDef& def : firstLayout())
            Database::createTableFile(dir.path(), def);
        {
            Database old(dir.path());
            Table journal(QStringLiteral("Table3"), old, firstLayout()[0]);
            journal.open();
            DbFixture::add(journal, QStringLiteral("7"), {"Control=01.02.2026", "Isp=Петров"});
        }
        QVERIFY_THROWS_EXCEPTION(DbError, TDM(dir.path()));

        const upgrade::Result result = upgrade::run(dir.path(), tables::all(), tables::layoutSteps());
        // Every file of the earlier layout is rebuilt: each carries the layout it is of.
        QCOMPARE(result.tables.size(), tables::all().size());
        for (const upgrade::TableResult& t : result.tables) {
            QVERIFY(t.rebuilt);
            QCOMPARE(t.to, tables::layoutVersion());
        }

        TDM dm(dir.path());
        QCOMPARE(dm.Query7.plan(),
                 QStringList{"SEARCH J3 USING INDEX J3.db.isp_control (Isp=? AND Control<?)"});
        dm.Query7.run({{"I", QStringLiteral("Петров")}, {"D", QDate(2026, 12, 22)}});
        QCOMPARE(dm.Query7.recordCount(), qint64(1));
        QCOMPARE(dm.Query7.fieldByName("Nom").asString(), QStringLiteral("7"));
    }
};

QTEST_MAIN(TestQueryPlans)
#include "tst_queryplans.moc"
