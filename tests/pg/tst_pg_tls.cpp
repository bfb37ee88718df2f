// A database folder whose server.conf asks for TLS with the server's certificate checked
// (sslmode=verify-full): the program opens it and its records travel encrypted; a certificate that is not
// the server's is refused. The tests' server speaks TLS on 127.0.0.1; VEDOMIR_PG_TLS is the folder of its
// certificate (server.crt) and of another server's (other.crt).

#include "BaseFolder.h"
#include "DbError.h"
#include "DbFixture.h"
#include "PgConnection.h"
#include "PgResult.h"
#include "PgTestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPgTls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void folderOverTlsKeepsItsRecords();
    void certificateOfAnotherServerIsRefused();

private:
    QDir certificates_;
    // A folder whose server.conf is the TLS connection to this program's database, with the certificate
    // `root` (of the folder of certificates) as the one the server's must be.
    void useOverTls(const QString& folder, const QString& root) const;
};

void TestPgTls::initTestCase() {
    certificates_.setPath(qEnvironmentVariable("VEDOMIR_PG_TLS"));
    if (certificates_.path().isEmpty() || !PgTestDatabase::shared().available())
        QFAIL("VEDOMIR_PG_TLS or VEDOMIR_PG is not set: run the test through ctest, whose pg_cluster fixture "
              "starts the server");
}

void TestPgTls::useOverTls(const QString& folder, const QString& root) const {
    PgTestDatabase::shared().useIn(folder); // emptied, and named in server.conf
    QFile conf(QDir(folder).filePath(QStringLiteral("server.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conf.write(QStringLiteral("%1 sslmode=verify-full sslrootcert=%2\n")
                   .arg(PgTestDatabase::shared().conninfo(), certificates_.filePath(root))
                   .toUtf8());
}

void TestPgTls::folderOverTlsKeepsItsRecords() {
    QTemporaryDir dir;
    useOverTls(dir.path(), QStringLiteral("server.crt"));
    basefolder::create(dir.path());
    {
        TDM dm(dir.path());
        DbFixture::add(dm.Table3, "1", {"Punkt=7"});
    }
    TDM again(dir.path());
    again.Table3.first();
    QCOMPARE(again.Table3.fieldByName("Punkt").asString(), QStringLiteral("7"));

    const auto conf = pg::readServerConf(dir.path());
    QVERIFY(conf);
    pg::Connection c(*conf);
    const pg::Result r = c.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"));
    QCOMPARE(r.text(0, 0), QStringLiteral("t"));
}

void TestPgTls::certificateOfAnotherServerIsRefused() {
    QTemporaryDir dir;
    useOverTls(dir.path(), QStringLiteral("other.crt"));
    try {
        TDM dm(dir.path());
        QFAIL("opened a server whose certificate is not the one asked for");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("127.0.0.1")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("certificate")), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestPgTls)
#include "tst_pg_tls.moc"
