// What a clerk sees when the program cannot start, through the real start-up (program::run and its
// "Application Error" box), situation by situation: a folder with no base, and every way the README's
// server can refuse a clerk (password file, server, name, pg_hba.conf, peer, database, TLS). Each box
// says what happened and what to do, with the library's or server's own words below on lines of their own.

#include "PgConnection.h"
#include "Program.h"
#include "ReadmeServer.h"
#include "UiFixture.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QTimer>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Runs the program's start-up once for each way it can be refused and compares the whole error
// box, letter by letter, with the text expected for that case. One PostgreSQL server is started
// before the first case and shared by all of them. Each data row is a set of templates: what lies
// in the database folder, what the password file holds, and the message. The test builds a
// temporary home from the row, points HOME at it, calls program::run and fills the same
// placeholders into the message, so that files and expectation agree on port and paths.
class TestStartupMessages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void startupBoxSaysWhatToDo_data();
    void startupBoxSaysWhatToDo();

private:
    // Made in initTestCase and dropped in cleanupTestCase. The rows take only its port and
    // directory and change nothing on it, so their order does not matter.
    std::unique_ptr<ReadmeServer> server;
};

// Runs once, before the rows. A failed check here makes Qt Test skip the rows, so they can count
// on a running server. The role is created over the server's socket as its superuser, since host=
// is given a directory.
void TestStartupMessages::initTestCase() {
    server = std::make_unique<ReadmeServer>(QStringLiteral(VEDOMIR_BASE));
    QVERIFY2(server->started(), qPrintable(server->output()));
    // A login role of the server outside the clerks' group, with its password.
    pg::Connection(QStringLiteral("host=%1 port=%2 user=postgres dbname=postgres")
                       .arg(server->dir())
                       .arg(server->port()))
        .exec(QStringLiteral("CREATE ROLE stranger LOGIN PASSWORD 'stranger-secret'"));
}

void TestStartupMessages::cleanupTestCase() {
    server.reset();
}

// Called after each row, so a window left open is reported against the row that left it and not
// the next one.
void TestStartupMessages::cleanup() {
    QVERIFY(noWindowLeft());
}

namespace {

const QString clerkConf = QStringLiteral(
    "host=localhost hostaddr=127.0.0.1 port={port} dbname=vedomir user=ivanova sslmode=verify-full "
    "sslrootcert={dir}/etc/vedomir/server.crt");
// The fields are host, port, database, role and password. The first four must match clerkConf, or
// libpq passes the line over.
const QString clerkLine = QStringLiteral("localhost:{port}:vedomir:ivanova:ivanova-secret");
const QString serverAt = QStringLiteral("«localhost:{port}», база «vedomir»");

} // namespace

// The texts keep their placeholders because the home and folder of a row exist only once the test
// function runs. A row that alters clerkConf does so with replace() on a copy, and replace()
// changes nothing when the sought text is absent: after an edit of clerkConf, check that those
// rows still find their piece.
void TestStartupMessages::startupBoxSaysWhatToDo_data() {
    QTest::addColumn<QString>(
        "folder"); // missing, empty, documents, or the server.conf of the clerk's folder
    QTest::addColumn<QString>("pgpass");  // the clerk's ~/.pgpass, "-" for none
    // Has no effect when the row has no password file.
    QTest::addColumn<int>("mode");        // of ~/.pgpass
    QTest::addColumn<bool>("foreign");    // ~/.pgpass owned by another user of the system
    QTest::addColumn<QString>("message"); // the box's text; {folder} {port} {dir} {home} filled in
    // The advice shared by the three rows in which the folder is missing or holds no base.
    const QString base =
        QStringLiteral("Создайте в ней пустую базу командой «vedomir-base create», базу с примером "
                       "записей для пробы — командой «vedomir-base demo» или перенесите в неё "
                       "старые таблицы программы командой «vedomir-base import СТАРАЯ_ПАПКА».");
    QTest::newRow("no folder") << "missing"
                               << "-" << 0600 << false
                               << "DbError: Папка базы данных «{folder}» не найдена. " + base;
    QTest::newRow("empty folder") << "empty"
                                  << "-" << 0600 << false
                                  << "DbError: В папке «{folder}» нет базы данных программы. " + base;
    // Files that are not the program's tables do not count as a base, so the message is the same
    // as for an empty folder.
    QTest::newRow("folder of documents")
        << "documents"
        << "-" << 0600 << false << "DbError: В папке «{folder}» нет базы данных программы. " + base;

    // Only for rows that keep localhost and the database vedomir; a row with another host or
    // database spells out its own beginning.
    const QString failed = "DbError: Не удалось подключиться к серверу базы данных " + serverAt + ": ";
    // Four rows end with libpq having no password to send, and libpq's own words are the same in
    // all four. What tells them apart is the state of ~/.pgpass, which the program's part of the
    // message has to name.
    const QString askedBy = failed + "сервер требует пароль роли «ivanova», ";
    const QString noPassword =
        QStringLiteral("\nconnection to server at \"127.0.0.1\", port {port} failed: fe_sendauth: no "
                       "password supplied.");
    QTest::newRow("no ~/.pgpass") << clerkConf << "-" << 0600 << false
                                  << askedBy +
                                         "а файла паролей ~/.pgpass нет. Создайте его со строкой "
                                         "«localhost:{port}:vedomir:ivanova:пароль» и дайте ему права 0600 "
                                         "(chmod 0600 ~/.pgpass)." +
                                         noPassword;
    // The line itself is right. libpq ignores a password file that the group or others can access,
    // so the mode alone makes this case.
    QTest::newRow("~/.pgpass of mode 0644")
        << clerkConf << clerkLine << 0644 << false
        << askedBy +
               "а файл паролей ~/.pgpass открыт другим пользователям (права 0644), и поэтому его не "
               "читают. Закройте его: chmod 0600 ~/.pgpass." +
               noPassword;
    // Same line and mode as a good file: only the owner differs, and with mode 0600 nobody but the
    // owner and root can read it.
    QTest::newRow("~/.pgpass of another user")
        << clerkConf << clerkLine << 0600 << true
        << askedBy +
               "а файл паролей ~/.pgpass принадлежит другому пользователю системы и не читается. "
               "Сделайте файл своим (или создайте свой) со строкой «localhost:{port}:vedomir:ivanova:пароль» "
               "и правами 0600." +
               noPassword;
    // The password is right but the database field is otherbase, so the line does not match and no
    // password is sent.
    QTest::newRow("no line for this database")
        << clerkConf << "localhost:{port}:otherbase:ivanova:ivanova-secret" << 0600 << false
        << askedBy +
               "а в файле паролей ~/.pgpass нет строки для этого сервера, базы и роли. Добавьте строку "
               "«localhost:{port}:vedomir:ivanova:пароль» (права файла 0600)." +
               noPassword;
    // Here a line matches and the server itself refuses. The expected text ends without a full
    // stop because its last line ends in a straight double quote, as in the peer row; the other
    // rows end in one, even after a question mark.
    QTest::newRow("wrong password")
        << clerkConf << "localhost:{port}:vedomir:ivanova:wrong" << 0600 << false
        << failed + "сервер не принял пароль роли «ivanova». Исправьте пароль в её строке файла паролей "
                    "~/.pgpass («сервер:порт:база:роль:пароль»).\nconnection to server at \"127.0.0.1\", "
                    "port {port} failed: FATAL: password authentication failed for user "
                    "\"ivanova\"\npassword retrieved from file \"{home}/.pgpass\"";
    // Nothing is expected to listen on port 1, so the connection is refused before any password is
    // needed.
    QTest::newRow("server down")
        << "host=127.0.0.1 port=1 dbname=vedomir user=ivanova" << clerkLine << 0600 << false
        << "DbError: Не удалось подключиться к серверу базы данных «127.0.0.1:1», база «vedomir»: сервер не "
           "отвечает. Проверьте, что он включён и PostgreSQL на нём запущен, что он принимает подключения по "
           "сети (listen_addresses в postgresql.conf), что брандмауэр пропускает порт 1 и что host= и port= "
           "в "
           "файле server.conf верны.\nconnection to server at \"127.0.0.1\", port 1 failed: Connection "
           "refused\nIs the server running on that host and accepting TCP/IP connections?.";
    // libpq tells each address it tried, and repeats its question after each: said once.
    QTest::newRow("server down, two names of it tried")
        << "host=127.0.0.1,127.0.0.2 port=1 dbname=vedomir user=ivanova" << clerkLine << 0600 << false
        << "DbError: Не удалось подключиться к серверу базы данных «127.0.0.2:1», база «vedomir»: сервер не "
           "отвечает. Проверьте, что он включён и PostgreSQL на нём запущен, что он принимает подключения по "
           "сети (listen_addresses в postgresql.conf), что брандмауэр пропускает порт 1 и что host= и port= "
           "в "
           "файле server.conf верны.\nconnection to server at \"127.0.0.1\", port 1 failed: Connection "
           "refused\nIs the server running on that host and accepting TCP/IP connections?\nconnection to "
           "server at \"127.0.0.2\", port 1 failed: Connection refused.";
    // The top-level domain .invalid is reserved and never resolves, so the case does not depend on
    // the network.
    QTest::newRow("unknown host")
        << "host=db.nowhere.invalid port={port} dbname=vedomir user=ivanova" << clerkLine << 0600 << false
        << "DbError: Не удалось подключиться к серверу базы данных «db.nowhere.invalid:{port}», база "
           "«vedomir»: "
           "имя сервера «db.nowhere.invalid» не найдено. Проверьте host= в файле server.conf и то, что этот "
           "компьютер находит сервер по имени (DNS или /etc/hosts).\ncould not translate host name "
           "\"db.nowhere.invalid\" to address: Name or service not known.";
    // %1 is the role, %2 the database, %3 the state of encryption as the server words it. With
    // "stranger" and "vedomir" the suggested line becomes «hostssl vedomir +vedomir_clerks
    // АДРЕС/МАСКА scram-sha-256». The {port} stays for the later filling in.
    const QString hba = QStringLiteral(
        "в файле pg_hba.conf сервера нет строки, которая пускает роль «%1» к базе «%2» с этого компьютера. "
        "Проверьте dbname= и user= в файле server.conf; если они верны, попросите администратора сервера "
        "добавить строку «hostssl %2 +%2_clerks АДРЕС/МАСКА scram-sha-256» для сети офиса и перечитать "
        "настройки (systemctl reload postgresql).\nconnection to server at \"127.0.0.1\", port "
        "{port} failed: FATAL: no pg_hba.conf entry for host \"127.0.0.1\", user \"%1\", database \"%2\", "
        "%3.");
    QTest::newRow("refused by pg_hba.conf")
        << QString(clerkConf).replace("dbname=vedomir", "dbname=postgres")
        << "localhost:{port}:postgres:ivanova:ivanova-secret" << 0600 << false
        << "DbError: Не удалось подключиться к серверу базы данных «localhost:{port}», база «postgres»: " +
               hba.arg("ivanova", "postgres", "SSL encryption");
    // The role made in initTestCase, with its correct password: what it lacks is membership in the
    // group.
    QTest::newRow("role outside the clerks' group")
        << QString(clerkConf).replace("user=ivanova", "user=stranger")
        << "localhost:{port}:vedomir:stranger:stranger-secret" << 0600 << false
        << failed + hba.arg("stranger", "vedomir", "SSL encryption");
    // A host= that begins with a slash is a directory with the server's Unix socket, so this
    // connection does not go over TCP and the server can ask the system who the caller is.
    QTest::newRow("peer authentication")
        << "host={dir} port={port} dbname=vedomir user=ivanova" << clerkLine << 0600 << false
        << "DbError: Не удалось подключиться к серверу базы данных «{dir}:{port}», база «vedomir»: сервер "
           "проверяет роль «ivanova» по имени пользователя этого компьютера (peer или ident), а оно другое. "
           "Подключайтесь по сети (host= с именем сервера в файле server.conf) или попросите администратора "
           "сервера записать для роли проверку пароля (scram-sha-256) в pg_hba.conf.\nconnection to server "
           "on socket \"{dir}/.s.PGSQL.{port}\" failed: FATAL: Peer authentication failed for user "
           "\"ivanova\"";
    // pg_hba.conf lets the server's superuser in on its socket, so that the database's name is looked at.
    QTest::newRow("missing database")
        << "host={dir} port={port} dbname=vedomir_old user=postgres" << clerkLine << 0600 << false
        << "DbError: Не удалось подключиться к серверу базы данных «{dir}:{port}», база «vedomir_old»: на "
           "сервере нет базы «vedomir_old». Проверьте dbname= в файле server.conf или попросите "
           "администратора "
           "сервера создать базу (createdb -O ВЛАДЕЛЕЦ vedomir_old) и её таблицы (vedomir-base "
           "create).\nconnection to server on socket \"{dir}/.s.PGSQL.{port}\" failed: FATAL: database "
           "\"vedomir_old\" does not exist.";
    // The server again answers that pg_hba.conf has no entry, but ends with "no encryption"
    // instead of "SSL encryption". The advice must follow that ending and speak of TLS, not of a
    // missing line for the role.
    QTest::newRow("TLS required")
        << QString(clerkConf).replace("sslmode=verify-full", "sslmode=disable") << clerkLine << 0600 << false
        << failed + "сервер принимает подключения только по TLS, с шифрованием. Запишите в файл server.conf "
                    "sslmode=verify-full и sslrootcert= с путём к сертификату центра сертификации "
                    "сервера.\nconnection to server at \"127.0.0.1\", port {port} failed: FATAL: no "
                    "pg_hba.conf entry for host \"127.0.0.1\", user \"ivanova\", database \"vedomir\", no "
                    "encryption.";
    QTest::newRow("certificate missing")
        << QString(clerkConf).replace("{dir}/etc/vedomir/server.crt", "/etc/vedomir/none.crt") << clerkLine
        << 0600 << false
        << failed +
               "нет файла сертификата центра сертификации «/etc/vedomir/none.crt», которым проверяется "
               "сервер (sslrootcert= в файле server.conf). Скопируйте его на этот компьютер с сервера или "
               "исправьте путь.\nconnection to server at \"127.0.0.1\", port {port} failed: "
               "root certificate file \"/etc/vedomir/none.crt\" does not exist\nEither provide the file or "
               "change sslmode to disable server certificate verification.";
}

// Each case over a home of its own: the clerk's folder and password file as the row says. As root, which
// reads every file, the case with the password file of another user runs as "nobody".
void TestStartupMessages::startupBoxSaysWhatToDo() {
    QFETCH(QString, folder);
    QFETCH(QString, pgpass);
    QFETCH(int, mode);
    QFETCH(bool, foreign);
    QFETCH(QString, message);
    const bool asRoot = ::geteuid() == 0;
    if (foreign && !asRoot) QSKIP("a password file of another user can only be made by root");
    const passwd* nobody = ::getpwnam("nobody");
    QVERIFY(nobody);
    QTemporaryDir home;
    QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), 0755) == 0);
    const QString base = home.path() + QStringLiteral("/Tavrix/base");
    // Takes its text by value and returns the filled copy, so the row's template stays as it was.
    // It serves both the files written and the message expected: {port} becomes the same number in
    // server.conf, in ~/.pgpass and in the box.
    const auto filled = [&](QString text) {
        return text.replace("{folder}", base)
            .replace("{port}", QString::number(server->port()))
            .replace("{dir}", server->dir())
            .replace("{home}", home.path());
    };
    // For "missing" not even the parent folder Tavrix is made.
    if (folder != u"missing") QVERIFY(QDir().mkpath(base));
    // The file is closed when the lambda returns, so its contents are on disk before owners are
    // changed and the program starts.
    const auto write = [&](const QString& path, const QString& text) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(filled(text).toUtf8() + '\n');
    };
    if (folder == u"documents") {
        write(base + "/Письмо в прокуратуру.odt", "не таблица");
        write(base + "/план.txt", "план");
    }
    // An equals sign tells the text of a server.conf from the keywords missing, empty and
    // documents.
    if (folder.contains(u'=')) write(base + "/server.conf", folder);
    const QString pgpassPath = home.path() + "/.pgpass";
    if (pgpass != u"-") {
        write(pgpassPath, pgpass);
        // Set explicitly, because the mode of a newly created file depends on the umask of whoever
        // runs the test.
        QVERIFY(::chmod(QFile::encodeName(pgpassPath).constData(), mode_t(mode)) == 0);
    }
    if (asRoot) {
        // Hidden is needed for .pgpass to be listed at all. The iterator does not return the
        // folder it starts from, so the home is put into the list by hand.
        QDirIterator all(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
        QStringList paths{home.path()};
        while (all.hasNext())
            paths << all.next();
        // Everything goes to the user the program will run as, except the foreign password file:
        // it stays root's, and that makes it another user's file.
        for (const QString& path : paths)
            if (!(foreign && path == pgpassPath))
                QVERIFY(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
    }
    // HOME and the effective user are both put back right after the run, before the comparisons: a
    // failed QCOMPARE leaves the function at once, and later rows would start with a home already
    // deleted.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    // Arranged before the run, because program::run does not return until its box has been
    // answered.
    auto box = answerNextModal(QMessageBox::Ok, 60000);
    QString shown;
    QTimer closer; // a start-up that goes through must not hang the test
    // Fires inside the program's own event loop. It closes only a visible Form1, never the error
    // box, and the name it records makes the check after the run fail.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Form1" && w->isVisible()) {
                shown = w->objectName();
                w->close();
            }
    });
    closer.start(10);
    // Started as root, each row runs the program as nobody, since root would read any password
    // file whatever its mode or owner. Only the effective user changes, so the process can become
    // root again, which it must be to remove the files it gave away.
    if (asRoot) QVERIFY(::seteuid(nobody->pw_uid) == 0);
    const int code = program::run(base);
    if (asRoot) QVERIFY(::seteuid(0) == 0);
    qputenv("HOME", oldHome);
    // Checked before the exit code, so that a start-up that went through is reported as such.
    QCOMPARE(shown, QString());
    QCOMPARE(code, 1);
    QVERIFY(box->seen);
    QCOMPARE(box->caption, QStringLiteral("Application Error"));
    // QCOMPARE shortens long strings in its report, and these messages run to several lines, so
    // the whole text is printed first.
    if (box->text != filled(message)) qWarning("the box said:\n%s", qPrintable(box->text));
    QCOMPARE(box->text, filled(message));
}

// With Qt Widgets in use this makes a QApplication, which the boxes need, before the tests run.
QTEST_MAIN(TestStartupMessages)
#include "tst_startup_messages.moc"
