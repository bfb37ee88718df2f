// The administrator's log: a line for each start-up failure, each error box (a refused record lock among
// them), each command of the base tool, a link to the server lost and made anew; in
// $XDG_STATE_HOME/vedomir/vedomir.log and on standard error, of a bounded size, never with a password.

#include "Application.h"
#include "BaseFolder.h"
#include "DatabaseFolder.h"
#include "DbFixture.h"
#include "Log.h"
#include "PgEngine.h"
#include "Program.h"
#include "UiFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

class TestLog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startupFailureIsLoggedAndPrinted();
    void errorBoxIsLogged();
    void toolCommandsAreLogged();
    void lostAndRestoredLinkIsLogged();
    void logIsBounded();
    void passwordNeverReachesTheLog();

private:
    std::unique_ptr<QTemporaryDir> state;
    QStringList lines() const {
        QFile f(applog::path());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_STATE_HOME"), state->path());
        return env;
    }
};

// Each case with a log of its own.
void TestLog::init() {
    state = std::make_unique<QTemporaryDir>();
    qputenv("XDG_STATE_HOME", state->path().toUtf8());
    applog::setPlace({});
}

void TestLog::cleanup() {
    QVERIFY(noWindowLeft());
}

// When, who on which computer, which folder, what: the start-up box's text, on one line.
void TestLog::startupFailureIsLoggedAndPrinted() {
    QCOMPARE(applog::path(), state->path() + QStringLiteral("/vedomir/vedomir.log"));
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/Tavrix/base");
    auto box = answerNextModal(QMessageBox::Ok);
    QCOMPARE(program::run(folder), 1);
    QVERIFY(box->seen);
    const QStringList logged = lines();
    QCOMPARE(logged.size(), 1);
    const QRegularExpression line(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3} [^@ ]+@[^ ]+ \\[(.*)\\] (.*)$"));
    const QRegularExpressionMatch m = line.match(logged.first());
    QVERIFY2(m.hasMatch(), qPrintable(logged.first()));
    // The folder as this system writes it ("C:\\..." on Windows), as every message names it.
    const QString shown = QDir::toNativeSeparators(folder);
    QCOMPARE(m.captured(1), shown);
    QCOMPARE(m.captured(2), QStringLiteral("Программа не запустилась: ") + box->text);

    // The real program writes the same line to standard error before its box comes up, on its own folder:
    // on Linux it follows $HOME; on Windows it is fixed, and the test prefix has none (the tests that use
    // it run one at a time).
#ifdef Q_OS_WIN
    const QString programFolder = QDir::toNativeSeparators(program::databaseFolder());
    if (QFileInfo::exists(programFolder))
        QSKIP("this computer has a database folder c:\\Tavrix\\base: the program would open it");
#else
    const QString programFolder = shown;
#endif
    QProcess vedomir;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    vedomir.setProcessEnvironment(env);
    vedomir.start(QStringLiteral(VEDOMIR_PROGRAM), {});
    QByteArray printed;
    QTRY_VERIFY_WITH_TIMEOUT((printed += vedomir.readAllStandardError()).contains("Программа не запустилась"),
                             20000);
    vedomir.kill();
    vedomir.waitForFinished();
    QVERIFY2(
        QString::fromUtf8(printed).contains(QStringLiteral("[%1] Программа не запустилась: DbError: Папка "
                                                           "базы данных «%1» не найдена.")
                                                .arg(programFolder)),
        printed.constData());
}

// A record another copy edits, refused: the box every handler shows, and its line.
void TestLog::errorBoxIsLogged() {
    DbFixture db;
    DbFixture::add(db.dm->Table3, "7");
    TDM other(db.dir.path());
    other.Table3.last();
    other.Table3.edit();
    db.dm->Table3.last();
    Application application;
    application.setTitle(QStringLiteral("Делопроизводство Ворнеталь"));
    auto box = answerNextModal(QMessageBox::Ok);
    try {
        db.dm->Table3.edit();
        QFAIL("the record was not locked");
    } catch (const std::exception& e) {
        application.showException(e);
    }
    QVERIFY(box->seen);
    QCOMPARE(lines().size(), 1);
    QVERIFY2(lines().first().endsWith(QStringLiteral("] Окно ошибки: ") + box->text),
             qPrintable(lines().first()));
    QVERIFY(box->text.contains(QStringLiteral("заблокирована другим пользователем")));
}

void TestLog::toolCommandsAreLogged() {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/base"), copy = dir.path() + QStringLiteral("/copy");
    const QList<QStringList> commands{
        {"create", folder}, {"upgrade", folder}, {"backup", folder, copy}, {"create", folder}};
    for (const QStringList& args : commands) {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(QStringLiteral(VEDOMIR_BASE), args);
        QVERIFY(tool.waitForFinished(60000));
        // What the tool prints is not printed again.
        QVERIFY2(!tool.readAllStandardError().contains("vedomir-base create") || args.size() > 2, "echoed");
    }
    const QStringList logged = lines();
    QCOMPARE(logged.size(), 4);
    const QStringList ends{"] vedomir-base create " + folder + ": выполнено",
                           "] vedomir-base upgrade " + folder + ": выполнено",
                           "] vedomir-base backup " + folder + " " + copy + ": выполнено",
                           "] vedomir-base create " + folder + ": В папке «" +
                               QDir::toNativeSeparators(folder) + "» уже есть таблицы"};
    for (int i = 0; i < ends.size(); ++i)
        QVERIFY2(logged[i].contains(ends[i]), qPrintable(logged[i]));
}

void TestLog::lostAndRestoredLinkIsLogged() {
    DbFixture db(QStringLiteral("server"));
    if (!db.ready) QSKIP(NO_PG_SERVER);
    auto& connection = static_cast<pg::PgEngine&>(db.dm->database.engine()).connection();
    pg::Connection(*pg::readServerConf(db.dir.path()))
        .exec(QStringLiteral("SELECT pg_terminate_backend($1::int4, 5000)"),
              pg::Params().integer(connection.backendPid()));
    QVERIFY_THROWS_EXCEPTION(DbError, db.dm->Table3.refresh());
    db.dm->Table3.refresh();
    const QStringList logged = lines();
    QVERIFY2(logged.size() >= 2, qPrintable(logged.join(u'\n')));
    QVERIFY2(logged.first().contains(QStringLiteral("] Связь с сервером базы данных ") +
                                     connection.serverName() + QStringLiteral(" потеряна")),
             qPrintable(logged.first()));
    QVERIFY2(logged.last().endsWith(QStringLiteral("] Связь с сервером базы данных ") +
                                    connection.serverName() + QStringLiteral(" восстановлена")),
             qPrintable(logged.last()));
}

// Past its limit the log starts anew, the lines before kept in vedomir.log.1: never more than twice the
// limit.
void TestLog::logIsBounded() {
    applog::setEcho(false);
    const QString text(200, u'ж');
    for (qint64 written = 0; written < 3 * applog::logLimit; written += 2 * text.size())
        applog::write(text);
    applog::setEcho(true);
    const QFileInfo log(applog::path()), before(applog::path() + QStringLiteral(".1"));
    QVERIFY(log.size() > 0 && log.size() <= applog::logLimit);
    QVERIFY(before.size() > applog::logLimit / 2 && before.size() <= applog::logLimit);
    QVERIFY(lines().last().endsWith(text));
}

void TestLog::passwordNeverReachesTheLog() {
    applog::setPlace(QStringLiteral("host=db password=s3cr3t dbname=vedomir"));
    applog::write(
        QStringLiteral("Строка «postgresql://clerk1:s3cr3t@db/vedomir» и «host=db sslpassword = 's3 cr3t'»"));
    const QStringList logged = lines();
    QCOMPARE(logged.size(), 1);
    QVERIFY2(!logged.first().contains(QStringLiteral("s3")), qPrintable(logged.first()));
    QVERIFY2(logged.first().endsWith(
                 QStringLiteral("[host=db password=… dbname=vedomir] Строка "
                                "«postgresql://clerk1:…@db/vedomir» и «host=db sslpassword=…»")),
             qPrintable(logged.first()));
}

QTEST_MAIN(TestLog)
#include "tst_log.moc"
