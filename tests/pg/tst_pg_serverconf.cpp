// How a copy of the program finds its server: the folder's server.conf, and the messages when it cannot.

#include "DbError.h"
#include "PasswordAsker.h"
#include "PgConnection.h"
#include "PgError.h"
#include "ServerConf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Exercises pg::readServerConf, pg::checkedConnectionString and the pg::Connection constructor,
// mostly through the Russian text of the exceptions they throw. A slot ending in _data fills the
// rows that its namesake fetches by column name, so names and types must agree in both. The tests
// share no members: each makes the folder, environment or connection string it needs. No
// PostgreSQL server takes part: the password prompt comes from a PasswordAsker on the loopback
// address, and the other connections go to addresses where none is expected.
class TestServerConf : public QObject {
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void connectionFailureNamesTheServer_data();
    void connectionFailureNamesTheServer();
    void passwordIsSentToThePasswordFile();
    void missingPasswordNamesThisSystemsFile();
};

// A row with a file fills either connection or refusal, not both; read() takes an empty refusal to
// mean that the file must be accepted.
void TestServerConf::read_data() {
    QTest::addColumn<QString>("fileName"); // empty: no file at all
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("connection"); // expected; empty when refused or absent
    QTest::addColumn<QString>("refusal");    // a part of the expected message

    const QString conf = QStringLiteral("server.conf");
    QTest::newRow("no file: the folder's own tables") << QString() << QByteArray() << QString() << QString();
    QTest::newRow("host, port, database, role, SSL")
        << conf << QByteArray("host=db.rayon.local port=5433 dbname=vedomir user=ivanova sslmode=require\n")
        << QStringLiteral("host=db.rayon.local port=5433 dbname=vedomir user=ivanova sslmode=require")
        << QString();
    // The service name comes back as written, not expanded into its host and database; the missing
    // newline at the end must not matter either.
    QTest::newRow("service of the system's file")
        << conf << QByteArray("service=office") << QStringLiteral("service=office") << QString();
    // Of five lines one counts: blank and # lines are skipped, and the spaces around the URI are
    // cut off.
    QTest::newRow("comments and blank lines")
        << conf << QByteArray("# the office's server\n\n  postgresql://db/vedomir?sslmode=verify-full  \n\n")
        << QStringLiteral("postgresql://db/vedomir?sslmode=verify-full") << QString();
    // On a file system that tells case apart, opening the fixed name server.conf would miss this
    // file and look like the row without one.
    QTest::newRow("name in capitals") << QStringLiteral("SERVER.CONF") << QByteArray("service=office")
                                      << QStringLiteral("service=office") << QString();
    QTest::newRow("password") << conf << QByteArray("host=db dbname=vedomir password=secret") << QString()
                              << QStringLiteral("записан пароль");
    QTest::newRow("password in a URI") << conf << QByteArray("postgresql://ivanova:secret@db/vedomir")
                                       << QString() << QStringLiteral("записан пароль");
    QTest::newRow("password of the certificate's key")
        << conf << QByteArray("host=db dbname=vedomir sslcert=/etc/vedomir/clerk.crt sslpassword=secret")
        << QString() << QStringLiteral("записан пароль");
    // The bracket opens an IPv6 address that is not closed, so parsing fails before a password can
    // be recognised as one; the message still must not quote the string.
    QTest::newRow("password in a URI that does not parse")
        << conf << QByteArray("postgresql://clerk1:secret@[bad/sk") << QString()
        << QStringLiteral("не разобрана");
    // The last word has no equals sign. libpq's own error for that quotes the word, so passing its
    // text on would show the password.
    QTest::newRow("password in a string that does not parse")
        << conf << QByteArray("host=db user=clerk1 secret") << QString() << QStringLiteral("не разобрана");
    // A file holding only comments is refused, unlike an absent one: it must not pass for a folder
    // that uses its own tables.
    QTest::newRow("empty") << conf << QByteArray("\n# nothing yet\n") << QString() << QStringLiteral("пуст");
    QTest::newRow("two strings") << conf << QByteArray("host=a\nhost=b\n") << QString()
                                 << QStringLiteral("одна строка подключения");
    QTest::newRow("unknown keyword") << conf << QByteArray("hots=db") << QString()
                                     << QStringLiteral("не разобрана");
    QTest::newRow("unclosed quote") << conf << QByteArray("host='db") << QString()
                                    << QStringLiteral("не разобрана");
}

void TestServerConf::read() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, connection);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    if (!fileName.isEmpty()) {
        // The file object ends with this block, which flushes and closes it before readServerConf
        // reads the folder.
        QFile file(dir.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    try {
        const std::optional<QString> found = pg::readServerConf(dir.path());
        QVERIFY2(refusal.isEmpty(), "the file was taken");
        // An absent file is an empty optional, not an exception, so both outcomes without a
        // refusal are checked here.
        QCOMPARE(found.has_value(), !fileName.isEmpty());
        if (found) QCOMPARE(*found, connection);
    } catch (const DbError& e) {
        QVERIFY2(!refusal.isEmpty(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
        // The path is compared in the system's own form, with backslashes on Windows, as the
        // message shows it.
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(dir.filePath(fileName))),
                 qPrintable(e.message()));
        // Whatever is wrong with the file, its password is never shown.
        QVERIFY2(!e.message().contains(QStringLiteral("secret")), qPrintable(e.message()));
    }
}

// The refusal of a password says where this system's libpq looks for one.
void TestServerConf::passwordIsSentToThePasswordFile() {
#ifdef Q_OS_WIN
    const QString passwordFile =
        QDir::toNativeSeparators(qEnvironmentVariable("APPDATA") + "/postgresql/pgpass.conf");
#else
    const QString passwordFile = QStringLiteral("~/.pgpass");
#endif
    try {
        pg::checkedConnectionString(QStringLiteral("host=db password=secret"), QStringLiteral("server.conf"));
        QFAIL("a password was taken");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("в файл паролей ") + passwordFile),
                 qPrintable(e.message()));
        QVERIFY2(!e.message().contains(QStringLiteral("secret")), qPrintable(e.message()));
    }
}

// A server that asks for a password libpq has not got: the refusal names the file where this system's
// libpq looks for one, and tells how to keep it only where libpq asks that.
void TestServerConf::missingPasswordNamesThisSystemsFile() {
    QTemporaryDir home;
#ifdef Q_OS_WIN
    // libpq looks in the user's application data folder (the test prefix's own under wine: empty).
    const QString file =
        QDir::toNativeSeparators(qEnvironmentVariable("APPDATA") + QStringLiteral("/postgresql/pgpass.conf"));
    // Here the folder is not replaced by an empty one, so an existing password file would lead to
    // another message than the one expected below.
    QVERIFY2(!QFile::exists(file), qPrintable(file));
    const QString todo = QStringLiteral("Создайте его со строкой «127.0.0.1:%1:base:ivanova:пароль».");
#else
    // libpq looks in $HOME, here an empty folder of the test's own.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString file = QStringLiteral("~/.pgpass");
    const QString todo =
        QStringLiteral("Создайте его со строкой «127.0.0.1:%1:base:ivanova:пароль» и дайте ему права 0600 "
                       "(chmod 0600 ~/.pgpass).");
#endif
    PasswordAsker server;
    QVERIFY(server.port() > 0);
    QString message;
    try {
        // With SSL and GSS encryption disabled, libpq opens with the startup packet itself, so the
        // asker has no encryption request to answer first.
        pg::Connection c(QStringLiteral("host=127.0.0.1 port=%1 dbname=base user=ivanova sslmode=disable "
                                        "gssencmode=disable connect_timeout=10")
                             .arg(server.port()));
    } catch (const pg::ServerError& e) {
        // Kept for after the catch, so that HOME is put back before the check, which leaves the
        // function when it fails. If nothing is thrown, the text stays empty and the check fails.
        message = e.message();
    }
#ifndef Q_OS_WIN
    qputenv("HOME", oldHome);
#endif
    QVERIFY2(message.contains(
                 QStringLiteral("сервер требует пароль роли «ivanova», а файла паролей %1 нет. ").arg(file) +
                 todo.arg(server.port())),
             qPrintable(message));
}

// Nothing listens at these addresses: the start-up error must say which server was asked for.
void TestServerConf::connectionFailureNamesTheServer_data() {
    QTest::addColumn<QString>("conninfo");
    QTest::addColumn<QString>("named");
    // libpq takes a host that begins with a slash as the folder of a Unix socket; the port is then
    // part of the socket's file name, so the message still gives both.
    QTest::newRow("Unix socket") << QStringLiteral("host=/nonexistent/vedomir port=5999 dbname=journals")
                                 << QStringLiteral("«/nonexistent/vedomir:5999», база «journals»");
    QTest::newRow("TCP") << QStringLiteral("host=127.0.0.1 port=1 dbname=vedomir connect_timeout=5")
                         << QStringLiteral("«127.0.0.1:1», база «vedomir»");
}

void TestServerConf::connectionFailureNamesTheServer() {
    QFETCH(QString, conninfo);
    QFETCH(QString, named);
    try {
        pg::Connection connection(conninfo);
        QFAIL("connected");
    } catch (const DbError& e) {
        // Only the beginning is compared, because the reason that follows depends on the system
        // and on libpq.
        QVERIFY2(
            e.message().startsWith(QStringLiteral("Не удалось подключиться к серверу базы данных ") + named),
            qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestServerConf)
#include "tst_pg_serverconf.moc"
