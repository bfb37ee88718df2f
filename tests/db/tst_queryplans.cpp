// The control queries' conditions are answered from indexes of their journals, in a new folder and in a
// folder of the earlier layout once it is upgraded.

#include "DbError.h"
#include "DbFixture.h"
#include "LayoutSteps.h"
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
    void controlQueriesReadByIndex_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("step"); // the plan's one step
        QTest::newRow("Query1") << "Query1"
                                << "SEARCH J1 USING INDEX J1.DB.control (Control<?)";
        QTest::newRow("Query2") << "Query2"
                                << "SEARCH J1 USING INDEX J1.DB.isp_control (Isp=? AND Control<?)";
        QTest::newRow("Query3") << "Query3"
                                << "SEARCH J2 USING INDEX J2.db.control (Control<?)";
        QTest::newRow("Query5") << "Query5"
                                << "SEARCH J2 USING INDEX J2.db.isp_control (Isp=? AND Control<?)";
        QTest::newRow("Query6") << "Query6"
                                << "SEARCH J3 USING INDEX J3.db.control (Control<?)";
        QTest::newRow("Query7") << "Query7"
                                << "SEARCH J3 USING INDEX J3.db.isp_control (Isp=? AND Control<?)";
    }
    void controlQueriesReadByIndex() {
        QFETCH(QString, query);
        QFETCH(QString, step);
        DbFixture db;
        QCOMPARE(::query(*db.dm, query).plan(), QStringList{step});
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
