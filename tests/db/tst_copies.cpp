// Two copies of the program on one folder: record locks, changes seen after refresh, and a copy killed
// in the middle of its work.

#include "DbError.h"
#include "DbFixture.h"
#include "Peer.h"

#include <QtTest>

class TestCopies : public QObject {
    Q_OBJECT

private slots:
    void editLockedByAnotherCopy();
    void postSeenAfterRefresh();
    void killedInMidStreamKeepsEveryPost();
};

void TestCopies::editLockedByAnotherCopy() {
    DbFixture db;
    DbFixture::add(db.dm->Table3, "1");
    DbFixture::add(db.dm->Table3, "2");
    Peer other;
    QCOMPARE(other.ask("open " + db.dir.path()), QStringLiteral("ok"));
    QCOMPARE(other.ask("edit 1"), QStringLiteral("ok"));

    Table& t = db.dm->Table3;
    t.first();
    try {
        t.edit();
        QFAIL("edited a record another copy is editing");
    } catch (const DbError& e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Запись «1» таблицы «J3.db» заблокирована другим пользователем"));
    }
    QCOMPARE(t.state(), Dataset::State::Browse);
    QVERIFY_THROWS_EXCEPTION(DbError, t.remove());
    t.next();
    t.edit(); // another record is free
    t.cancel();

    other.killHard();
    t.first();
    t.edit();
    QCOMPARE(t.state(), Dataset::State::Edit);
    t.fieldByName("Isp").setValue("Петров");
    t.post();
    // And the other way round: our lock holds the other copy off until we post.
    Peer third;
    QCOMPARE(third.ask("open " + db.dir.path()), QStringLiteral("ok"));
    t.edit();
    QVERIFY(third.ask("edit 1").contains("заблокирована другим пользователем"));
    t.cancel();
    QCOMPARE(third.ask("edit 1"), QStringLiteral("ok"));
}

void TestCopies::postSeenAfterRefresh() {
    DbFixture db;
    DbFixture::add(db.dm->Table3, "1", {"Isp=Иванова"});
    Peer other;
    QCOMPARE(other.ask("open " + db.dir.path()), QStringLiteral("ok"));
    QCOMPARE(other.ask("edit 1"), QStringLiteral("ok"));
    QCOMPARE(other.ask("set Isp Петров"), QStringLiteral("ok"));
    QCOMPARE(other.ask("post"), QStringLiteral("ok"));

    Table& t = db.dm->Table3;
    QCOMPARE(t.fieldByName("Isp").asString(), QStringLiteral("Иванова"));
    t.refresh();
    QCOMPARE(t.fieldByName("Isp").asString(), QStringLiteral("Петров"));

    // Our change, the other way.
    t.edit();
    t.fieldByName("Isp").setValue("Сидоренко");
    t.post();
    QCOMPARE(other.ask("refresh"), QStringLiteral("ok"));
    QCOMPARE(other.ask("get Isp"), QStringLiteral("Сидоренко"));
}

void TestCopies::killedInMidStreamKeepsEveryPost() {
    QTemporaryDir dir;
    basefolder::create(dir.path());
    int posted = 0;
    {
        Peer writer;
        QCOMPARE(writer.ask("open " + dir.path()), QStringLiteral("ok"));
        writer.send("posts 1000000");
        while (posted < 300) {
            const QString line = writer.answer();
            QVERIFY2(line.startsWith("posted "), qPrintable(line));
            posted = line.mid(7).toInt();
        }
        writer.killHard();
    }
    TDM dm(dir.path());
    QStringList noms = DbFixture::stored(dm.database, tables::decrees(), "Nom");
    QVERIFY(noms.size() >= posted);
    QSet<QString> present(noms.begin(), noms.end());
    for (int i = 1; i <= posted; ++i)
        QVERIFY2(present.contains(QString::number(i)), qPrintable(QString::number(i)));
    // Every table still reads and takes new records.
    DbFixture::add(dm.Table3, "new");
    QCOMPARE(dm.Table3.fieldByName("Nom").asString(), QStringLiteral("new"));
}

QTEST_GUILESS_MAIN(TestCopies)
#include "tst_copies.moc"
