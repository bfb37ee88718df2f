// The README's server section, run as written (tests/pg/readme-server: its code blocks in order, the
// placeholders filled) against a throw-away server: the administrator's create, then the two clerks'
// copies, each from its own home with its own server.conf and ~/.pgpass, working on the server at once,
// one refused the record the other is editing; then the README's evening backup, a folder the program
// opens, and the README's restore of it over what a clerk saved since.

#include "Peer.h"
#include "ReadmeServer.h"
#include "TDM.h"

#include <QDir>
#include <QTest>

class TestReadmeServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void twoClerksWorkAndOneIsRefusedTheLockedRecord();
    void eveningBackupOpensAsAFolder();
    void restorePutsTheBackupBack();

private:
    std::unique_ptr<ReadmeServer> server;
    QProcessEnvironment of(const QString& clerk) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), server->home(clerk));
        return env;
    }
    QString folderOf(const QString& clerk) const {
        return server->home(clerk) + QStringLiteral("/Tavrix/base");
    }
};

void TestReadmeServer::initTestCase() {
    server = std::make_unique<ReadmeServer>(QStringLiteral(VEDOMIR_BASE));
    QVERIFY2(server->started(), qPrintable(server->output()));
}

void TestReadmeServer::cleanupTestCase() {
    server.reset();
}

void TestReadmeServer::twoClerksWorkAndOneIsRefusedTheLockedRecord() {
    for (const QString clerk : {"ivanova", "petrova"}) {
        QFile conf(folderOf(clerk) + QStringLiteral("/server.conf"));
        QVERIFY(conf.open(QIODevice::ReadOnly));
        QVERIFY2(conf.readAll().contains("user=" + clerk.toUtf8() + " sslmode=verify-full"),
                 qPrintable(clerk));
    }
    Peer ivanova(of(QStringLiteral("ivanova"))), petrova(of(QStringLiteral("petrova")));
    QCOMPARE(ivanova.ask("open " + folderOf(QStringLiteral("ivanova"))), QStringLiteral("ok"));
    QCOMPARE(petrova.ask("open " + folderOf(QStringLiteral("petrova"))), QStringLiteral("ok"));
    QCOMPARE(ivanova.ask(QStringLiteral("add 101")), QStringLiteral("ok"));
    QCOMPARE(petrova.ask(QStringLiteral("add 102")), QStringLiteral("ok"));
    QCOMPARE(petrova.ask(QStringLiteral("edit 101")), QStringLiteral("ok"));
    const QString refused = ivanova.ask(QStringLiteral("edit 101"));
    QVERIFY2(refused.startsWith(QStringLiteral("error: Запись «")) &&
                 refused.contains(QStringLiteral("заблокирована другим пользователем")),
             qPrintable(refused));
    QCOMPARE(petrova.ask(QStringLiteral("set Fabula О ремонте дороги")), QStringLiteral("ok"));
    QCOMPARE(petrova.ask(QStringLiteral("post")), QStringLiteral("ok"));
    // Saved, the record is Ivanova's to edit, with Petrova's change.
    QCOMPARE(ivanova.ask(QStringLiteral("edit 101")), QStringLiteral("ok"));
    QCOMPARE(ivanova.ask(QStringLiteral("get Fabula")), QStringLiteral("О ремонте дороги"));
    QCOMPARE(ivanova.ask(QStringLiteral("cancel")), QStringLiteral("ok"));
}

void TestReadmeServer::eveningBackupOpensAsAFolder() {
    const QString out = server->backup();
    QVERIFY2(out.contains(QStringLiteral("J3.db     записей: 2")), qPrintable(out));
    const QStringList made = QDir(server->dir() + QStringLiteral("/srv/vedomir-backup"))
                                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(made, QStringList{QDate::currentDate().toString(Qt::ISODate)});
    TDM copy(server->dir() + QStringLiteral("/srv/vedomir-backup/") + made.first());
    QCOMPARE(copy.Table3.recordCount(), 2);
}

void TestReadmeServer::restorePutsTheBackupBack() {
    {
        Peer ivanova(of(QStringLiteral("ivanova")));
        QCOMPARE(ivanova.ask("open " + folderOf(QStringLiteral("ivanova"))), QStringLiteral("ok"));
        QCOMPARE(ivanova.ask(QStringLiteral("add 103")), QStringLiteral("ok"));
    }
    const QString failed = server->restore();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // The clerk's copy opens the server as before and finds the backup's two records, not the third.
    Peer petrova(of(QStringLiteral("petrova")));
    QCOMPARE(petrova.ask("open " + folderOf(QStringLiteral("petrova"))), QStringLiteral("ok"));
    QVERIFY(petrova.ask(QStringLiteral("edit 103")).startsWith(QStringLiteral("error")));
    QCOMPARE(petrova.ask(QStringLiteral("edit 101")), QStringLiteral("ok"));
    QCOMPARE(petrova.ask(QStringLiteral("get Fabula")), QStringLiteral("О ремонте дороги"));
    QCOMPARE(petrova.ask(QStringLiteral("cancel")), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(TestReadmeServer)
#include "tst_readme_server.moc"
