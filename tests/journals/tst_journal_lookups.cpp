// The decree page's look-up boxes (document type, executor, curator) as the clerk steps through the
// journal: the lists kept by the copy, so that the next record costs the move alone on the server, and
// another copy's change of a list shown at the next record.

#include "DBLookupComboBox.h"
#include "DbFixture.h"
#include "JournalFixture.h"
#include "Peer.h"
#include "PgConnection.h"
#include "PgEngine.h"

#include <QTest>

class TestJournalLookups : public QObject {
    Q_OBJECT
private slots:
    void nextRecordCostsTheMoveAlone_data() { engines::only(); }
    void nextRecordCostsTheMoveAlone();
};

void TestJournalLookups::nextRecordCostsTheMoveAlone() {
    ENGINE_JOURNAL_FIXTURE(fx);
    TDM& dm = *fx.dm;
    const QStringList types{QStringLiteral("Приказ"), QStringLiteral("Постановление")};
    const QStringList executors{QStringLiteral("Иванова"), QStringLiteral("Петрова")};
    const QStringList curators{QStringLiteral("Смирнов"), QStringLiteral("Кузнецов")};
    for (int i = 0; i < 2; ++i) {
        JournalFixture::add(dm.Table7, {{QStringLiteral("Nazv"), types[i]}});
        JournalFixture::add(dm.Table4, {{QStringLiteral("Fio"), executors[i]}});
        JournalFixture::add(dm.Table5, {{QStringLiteral("Fio_rez"), curators[i]}});
    }
    // Every record shows other names than the one before it.
    for (int n = 1; n <= 7; ++n)
        JournalFixture::add(dm.Table3, {{QStringLiteral("Nom"), QString::number(n)},
                                        {QStringLiteral("Tip"), types[n % 2]},
                                        {QStringLiteral("Isp"), executors[n % 2]},
                                        {QStringLiteral("Kurator"), curators[n % 2]}});
    QVERIFY(fx.show());
    dm.Table3.first();
    const bool server = engine == u"server";
    const auto roundTrips = [&] {
        return server ? static_cast<pg::PgEngine&>(dm.database.engine()).connection().roundTrips() : 0;
    };
    const auto shown = [&] {
        return QStringList{fx.decree->DBLookupComboBox1->currentText(),
                           fx.decree->DBLookupComboBox2->currentText(),
                           fx.decree->DBLookupComboBox6->currentText()};
    };
    QCOMPARE(shown(), (QStringList{types[1], executors[1], curators[1]}));
    // The first step prepares the move's statement.
    dm.Table3.next();
    QCOMPARE(shown(), (QStringList{types[0], executors[0], curators[0]}));

    for (int n = 3; n <= 4; ++n) {
        const qint64 before = roundTrips();
        dm.Table3.next();
        QCOMPARE(roundTrips() - before, qint64(server ? 1 : 0));
        QCOMPARE(shown(), (QStringList{types[n % 2], executors[n % 2], curators[n % 2]}));
    }

    // Another copy renames the type record 5 shows, and the curator's of record 6.
    Peer peer;
    QCOMPARE(peer.ask(QStringLiteral("open ") + fx.dir.path()), QStringLiteral("ok"));
    QCOMPARE(peer.ask(QStringLiteral("change Tip.db Nazv %1 Указ").arg(types[1])), QStringLiteral("ok"));
    QCOMPARE(peer.ask(QStringLiteral("change Rez.db Fio_rez %1 Орлов").arg(curators[0])),
             QStringLiteral("ok"));
    dm.Table3.next();
    QCOMPARE(dm.Table3.fieldByName("Nom").asString(), QStringLiteral("5"));
    QCOMPARE(shown(), (QStringList{QString(), executors[1], curators[1]}));
    dm.Table3.next();
    QCOMPARE(shown(), (QStringList{types[0], executors[0], QString()}));
    // The lists read again once after the change; the next records cost the move alone again.
    const qint64 before = roundTrips();
    dm.Table3.next();
    QCOMPARE(roundTrips() - before, qint64(server ? 1 : 0));
    QCOMPARE(shown(), (QStringList{QString(), executors[1], curators[1]}));
}

QTEST_MAIN(TestJournalLookups)
#include "tst_journal_lookups.moc"
