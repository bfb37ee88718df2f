// The server wrapper over a real server: typed parameters both ways, prepared statements, transactions
// that keep nothing half-done, advisory locks that die with their connection or process, and the
// Russian messages for a failed statement, a busy server and a lost link.

#include "PgConnection.h"
#include "PgError.h"
#include "PgPipeline.h"
#include "PgStatement.h"
#include "PgTestDatabase.h"
#include "PgTransaction.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <memory>
#include <optional>
#include <stdexcept>

using pg::Connection;
using pg::Params;
using pg::Type;
using LockMode = pg::Connection::LockMode;

// Drives the connection, statement and transaction classes against a live server, all in one
// database that initTestCase makes and db_ keeps until the test object is destroyed. QtTest calls
// init before every case and every data row, so each starts with a new connection in conn_ and an
// empty table t, and a case may close or kill conn_ at will. Cases about locks, busy rows or lost
// links open a second session on the same conninfo. LockMode is declared a metatype so that it can
// be a column of test data.
Q_DECLARE_METATYPE(LockMode)

class TestPgConnection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void parametersRoundTrip_data();
    void parametersRoundTrip();
    void preparedStatementRunsAgain();
    void transactionKeepsAllOrNothing();
    void batchRunsNothingAfterAFailure_data();
    void batchRunsNothingAfterAFailure();
    void advisoryLocks_data();
    void advisoryLocks();
    void lockDiesWithTheConnection();
    void lockDiesWithAKilledProcess();
    void failedStatementNamesTheServer_data();
    void failedStatementNamesTheServer();
    void refusalSaysWhatToDo_data();
    void refusalSaysWhatToDo();
    void busyRowIsTold();
    void lostLinkIsTold();
    void linkLostInATransactionIsNotMadeAnewUnderIt();
    void statementOfALostSessionIsNotDeallocatedInTheNewOne();
    void commitIsNeverLeftUnflushed();

private:
    // Declared before conn_ and so destroyed after it: the client's connection is closed before
    // the database is dropped.
    std::unique_ptr<PgTestDatabase> db_;
    std::unique_ptr<Connection> conn_;
};

void TestPgConnection::initTestCase() {
    db_ = std::make_unique<PgTestDatabase>();
    // A failure here ends the run, since QtTest runs no case after a failed initTestCase; the
    // cases can therefore use db_ without asking whether it is available.
    REQUIRE_PG_SERVER(*db_);
}

void TestPgConnection::init() {
    // The new connection opens before the assignment closes the old one. The old one must be gone
    // by the next statement, which needs table t to itself.
    conn_ = std::make_unique<Connection>(db_->conninfo());
    conn_->exec(QStringLiteral("DROP TABLE IF EXISTS t; CREATE TABLE t (id int8 PRIMARY KEY, name text)"));
}

void TestPgConnection::parametersRoundTrip_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("Cyrillic text") << "text" << QVariant(QStringLiteral("Ёлкин П.Р., «Ромашка» № 5 😀"));
    // QString("") is empty but not null, while QString() in the next row is null; the two must
    // reach the server as '' and NULL.
    QTest::newRow("empty text is not NULL") << "text" << QVariant(QString(""));
    QTest::newRow("NULL text") << "text" << QVariant(QString());
    // The C++ literal holds a backslash followed by the letters x00, not a zero byte, so the text
    // must survive as those four characters.
    QTest::newRow("quote and backslash") << "text" << QVariant(QStringLiteral("O'Neil \\x00 \"q\""));
    // This is -(2^53 + 1), which a double cannot hold: a path through floating point would bring
    // back -9007199254740992.
    QTest::newRow("large negative integer") << "integer" << QVariant(qint64(-9007199254740993));
    // The length is given because the bytes begin with a zero; without it QByteArray would stop
    // there and be empty.
    QTest::newRow("bytes with zeros") << "bytes" << QVariant(QByteArray("\0\x01\xff\0", 4));
    QTest::newRow("empty bytes") << "bytes" << QVariant(QByteArray(""));
    QTest::newRow("date") << "date" << QVariant(QDate(2026, 12, 22));
    QTest::newRow("NULL date") << "date" << QVariant(QDate());
    QTest::newRow("true") << "boolean" << QVariant(true);
    QTest::newRow("false") << "boolean" << QVariant(false);
}

void TestPgConnection::parametersRoundTrip() {
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    Params params;
    if (type == u"text") params.text(value.toString());
    if (type == u"integer") params.integer(value.toLongLong());
    if (type == u"bytes") params.bytes(value.toByteArray());
    if (type == u"date") params.date(value.toDate());
    if (type == u"boolean") params.boolean(value.toBool());
    // The server's own view of the value as well, so that an escaping fault on both ways cannot cancel out.
    const pg::Result r = conn_->exec(QStringLiteral("SELECT $1, $1 IS NULL, length($1::text)"), params);
    QCOMPARE(r.rows(), 1);
    // Only a null QString and an invalid QDate stand for NULL here. Empty bytes are expected back
    // as a value.
    const bool isNull =
        (type == u"text" && value.toString().isNull()) || (type == u"date" && !value.toDate().isValid());
    QCOMPARE(r.isNull(0, 0), isNull);
    // Column 1 is the server's answer to IS NULL, so it shows what arrived and not merely what the
    // client reads back.
    QCOMPARE(r.boolean(0, 1), isNull);
    QVariant back;
    if (type == u"text") {
        back = r.text(0, 0);
        // The server counts characters, QString::size() counts UTF-16 units: the Cyrillic row has
        // 27 characters but 28 units, as the emoji takes two. For NULL the length is NULL too,
        // hence the condition.
        if (!isNull) QCOMPARE(r.integer(0, 2), qint64(value.toString().toUcs4().size()));
    }
    if (type == u"integer") back = r.integer(0, 0);
    if (type == u"bytes") back = r.bytes(0, 0);
    if (type == u"date") back = r.date(0, 0);
    if (type == u"boolean") back = r.boolean(0, 0);
    // A null and an empty QString compare equal, so this check alone would not tell NULL from '';
    // the two checks of isNull above do.
    QCOMPARE(back, value);
}

void TestPgConnection::preparedStatementRunsAgain() {
    pg::Statement insert =
        conn_->prepare(QStringLiteral("INSERT INTO t VALUES ($1, $2)"), {Type::Int8, Type::Text});
    // Both statements stay prepared on one connection at the same time, so neither may displace
    // the other.
    pg::Statement find = conn_->prepare(QStringLiteral("SELECT name FROM t WHERE id = $1"), {Type::Int8});
    for (int i = 1; i <= 50; ++i)
        QCOMPARE(insert.exec(Params().integer(i).text(QStringLiteral("№%1").arg(i))).affected(), 1);
    for (int i : {1, 17, 50})
        QCOMPARE(find.exec(Params().integer(i)).text(0, 0), QStringLiteral("№%1").arg(i));
    // A key that is absent gives a result of no rows, not an error.
    QCOMPARE(find.exec(Params().integer(51)).rows(), 0);
}

void TestPgConnection::transactionKeepsAllOrNothing() {
    // Counts on conn_ itself, which would see its own uncommitted rows, so it is called only after
    // the block of a transaction has ended.
    auto count = [&] { return conn_->exec(QStringLiteral("SELECT count(*) FROM t")).integer(0, 0); };
    try {
        // No commit is reached: the exception unwinds tx, and its destruction has to undo the
        // insert.
        pg::Transaction tx(*conn_);
        conn_->exec(QStringLiteral("INSERT INTO t VALUES (1, 'a')"));
        throw std::runtime_error("the clerk's edit failed half-way");
    } catch (const std::runtime_error&) {
    }
    QCOMPARE(count(), 0);
    {
        pg::Transaction tx(*conn_);
        conn_->exec(QStringLiteral("INSERT INTO t VALUES (1, 'a')"));
        try {
            conn_->exec(QStringLiteral("INSERT INTO t VALUES (1, 'b')")); // the same key again
            QFAIL("duplicate key taken");
        } catch (const pg::ServerError& e) {
            // 23505 is the SQLSTATE of a unique violation. From here on the server treats the
            // transaction as failed.
            QCOMPARE(e.sqlState(), QStringLiteral("23505"));
        }
        // The server rolls back what it was asked to commit; the caller must hear of it.
        QVERIFY_THROWS_EXCEPTION(pg::ServerError, tx.commit());
    }
    // The first insert succeeded, yet it is gone together with the refused one.
    QCOMPARE(count(), 0);
    {
        // The same connection must take a new transaction after one that failed.
        pg::Transaction tx(*conn_);
        conn_->exec(QStringLiteral("INSERT INTO t VALUES (2, 'b')"));
        tx.commit();
    }
    QCOMPARE(count(), 1);
}

// A batch is one round trip; where one of its statements fails (here the second insert of a key), the server
// runs none after it (not the COMMIT, nor the lock after the COMMIT), the failure is told as one alone is,
// and the transaction begun in the batch awaits its rollback with nothing of it kept. A save's unlock after
// its commit relies on this.
void TestPgConnection::batchRunsNothingAfterAFailure_data() {
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("sqlState");
    QTest::newRow("nothing fails") << 2 << QString();
    QTest::newRow("a key already there") << 1 << QStringLiteral("23505");
}

void TestPgConnection::batchRunsNothingAfterAFailure() {
    QFETCH(int, second);
    QFETCH(QString, sqlState);
    const qint64 before = conn_->roundTrips();
    QString failed;
    std::vector<pg::Result> results;
    try {
        pg::Pipeline batch(*conn_);
        batch.add(QStringLiteral("BEGIN"));
        batch.add(QStringLiteral("INSERT INTO t VALUES ($1, 'a')"), Params().integer(1));
        batch.add(QStringLiteral("INSERT INTO t VALUES ($1, 'b') RETURNING name"), Params().integer(second));
        batch.add(QStringLiteral("COMMIT"));
        batch.add(QStringLiteral("SELECT pg_advisory_lock(7, 7)"));
        results = batch.run();
    } catch (const pg::ServerError& e) {
        failed = e.sqlState();
        QVERIFY2(e.message().startsWith(QStringLiteral("Сервер базы данных «")), qPrintable(e.message()));
    }
    QCOMPARE(conn_->roundTrips() - before, qint64(1));
    QCOMPARE(failed, sqlState);
    Connection other(db_->conninfo());
    if (sqlState.isEmpty()) {
        QCOMPARE(results.size(), size_t(5));
        QCOMPARE(results[2].text(0, 0), QStringLiteral("b"));
        QCOMPARE(results[3].command(), QStringLiteral("COMMIT"));
        QVERIFY(!other.tryLock(7, 7));
        QCOMPARE(other.exec(QStringLiteral("SELECT count(*) FROM t")).integer(0, 0), 2);
        return;
    }
    QVERIFY(conn_->transactionFailed());
    conn_->exec(QStringLiteral("ROLLBACK"));
    QVERIFY(other.tryLock(7, 7));
    QCOMPARE(conn_->exec(QStringLiteral("SELECT count(*) FROM t")).integer(0, 0), 0);
    // The connection serves the next statement as ever.
    QCOMPARE(conn_->exec(QStringLiteral("SELECT 1")).integer(0, 0), 1);
}

void TestPgConnection::advisoryLocks_data() {
    QTest::addColumn<LockMode>("held");
    QTest::addColumn<LockMode>("wanted");
    QTest::addColumn<int>("wantedSpace");
    QTest::addColumn<int>("wantedKey");
    QTest::addColumn<bool>("granted");
    // The lock already held is 3/41 in every row; the columns give its mode and what the second
    // session asks for.
    QTest::newRow("the same record") << LockMode::Exclusive << LockMode::Exclusive << 3 << 41 << false;
    QTest::newRow("another record") << LockMode::Exclusive << LockMode::Exclusive << 3 << 42 << true;
    // Space and key count together: 4/41 does not meet 3/41 although the keys are equal.
    QTest::newRow("the same row id in another table")
        << LockMode::Exclusive << LockMode::Exclusive << 4 << 41 << true;
    QTest::newRow("shared beside shared") << LockMode::Shared << LockMode::Shared << 3 << 41 << true;
    QTest::newRow("exclusive beside shared") << LockMode::Shared << LockMode::Exclusive << 3 << 41 << false;
    QTest::newRow("shared beside exclusive") << LockMode::Exclusive << LockMode::Shared << 3 << 41 << false;
}

void TestPgConnection::advisoryLocks() {
    QFETCH(LockMode, held);
    QFETCH(LockMode, wanted);
    QFETCH(int, wantedSpace);
    QFETCH(int, wantedKey);
    QFETCH(bool, granted);
    Connection other(db_->conninfo());
    QVERIFY(conn_->tryLock(3, 41, held));
    QCOMPARE(other.tryLock(wantedSpace, wantedKey, wanted), granted);
    // In the row of two shared locks this is 3/41 itself; were it kept, the next check would find
    // it held by the second session and fail.
    if (granted) QVERIFY(other.unlock(wantedSpace, wantedKey, wanted));
    QVERIFY(!other.unlock(3, 41, held)); // never held by that connection
    QVERIFY(conn_->unlock(3, 41, held));
    // With the first lock released, the wanted one is granted in every row, also where it was
    // refused before.
    QVERIFY(other.tryLock(wantedSpace, wantedKey, wanted));
    QVERIFY(other.unlock(wantedSpace, wantedKey, wanted));
}

namespace {

// The server frees a closed session's locks as its backend ends, a moment after the client has gone.
bool lockedSoon(Connection& conn, qint32 space, qint32 key) {
    // tryLock does not wait, so it is repeated every 10 ms for up to ten seconds. On success the
    // lock stays with `conn`.
    QDeadlineTimer deadline(10000);
    while (!conn.tryLock(space, key)) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace

void TestPgConnection::lockDiesWithTheConnection() {
    Connection other(db_->conninfo());
    QVERIFY(conn_->tryLock(7, 8));
    // Shows that the lock really is held, or its being free later would prove nothing.
    QVERIFY(!other.tryLock(7, 8));
    // Closes the session without unlocking. The next case gets its connection from init.
    conn_.reset();
    QVERIFY(lockedSoon(other, 7, 8));
}

// A copy of the program killed while it holds a record: its server session ends, and the lock with it.
void TestPgConnection::lockDiesWithAKilledProcess() {
#ifdef Q_OS_WIN
    // The holder is the machine's psql: under wine a Linux program gets files but no pipes to talk over.
    // Killed copies of the program itself free their records on the server in tst_copies.
    QSKIP("psql here is a Linux program, which wine gives no pipes");
#endif
    QProcess holder;
    holder.start(QStringLiteral("psql"), {QStringLiteral("-qAt"), db_->conninfo()});
    QVERIFY2(holder.waitForStarted(), "psql (postgresql-client) is missing");
    holder.write("SELECT 'held' FROM pg_advisory_lock(7, 9);\n");
    QByteArray said;
    while (!said.contains("held") && holder.waitForReadyRead(10000))
        said += holder.readAll();
    QCOMPARE(said.trimmed(), QByteArray("held"));
    QVERIFY(!conn_->tryLock(7, 9));
    holder.kill();
    QVERIFY(holder.waitForFinished());
    QVERIFY(lockedSoon(*conn_, 7, 9));
}

void TestPgConnection::failedStatementNamesTheServer_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlState");
    QTest::newRow("syntax") << "SELEKT 1"
                            << "42601";
    QTest::newRow("no such table") << "SELECT * FROM nothing_here"
                                   << "42P01";
    // Both rows are in one statement because init leaves t empty; a single row would be accepted.
    QTest::newRow("duplicate key") << "INSERT INTO t VALUES (1, 'a'), (1, 'b')"
                                   << "23505";
}

void TestPgConnection::failedStatementNamesTheServer() {
    QFETCH(QString, sql);
    QFETCH(QString, sqlState);
    try {
        conn_->exec(sql);
        QFAIL("the statement ran");
    } catch (const pg::ServerError& e) {
        QCOMPARE(e.sqlState(), sqlState);
        QVERIFY(!e.isBusy());
        QVERIFY2(e.message().startsWith(QStringLiteral("Сервер базы данных ") + conn_->serverName() +
                                        QStringLiteral(" сообщил об ошибке: ")),
                 qPrintable(e.message()));
    }
    QCOMPARE(conn_->exec(QStringLiteral("SELECT 1")).integer(0, 0), 1); // the connection stays usable
}

// The server's refusals the clerk can do nothing about but call the administrator: the program's sentence
// saying whom and what for, the server's words on a line of their own.
void TestPgConnection::refusalSaysWhatToDo_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlState");
    QTest::addColumn<QString>("message"); // %1 the server, %2 the role
    // What the server says when the disk of its data is full, raised as it raises it.
    QTest::newRow("disk full on the server")
        << "DO $$ BEGIN RAISE EXCEPTION USING ERRCODE = '53100', MESSAGE = 'could not extend file "
           "\"base/16384/16402\": No space left on device'; END $$"
        << "53100"
        << "На сервере базы данных %1 диск заполнен: запись не сохранена. Попросите администратора сервера "
           "освободить место на диске, где лежат данные PostgreSQL, и повторите действие.\ncould not extend "
           "file \"base/16384/16402\": No space left on device";
    QTest::newRow("no right on the table")
        << "SET ROLE vedomir_no_rights; SELECT * FROM t"
        << "42501"
        << "У роли «%2» нет права на это действие на сервере базы данных %1: попросите администратора "
           "обновить базу командой vedomir-base upgrade, которая возвращает группе пользователей программы "
           "её права.\npermission denied for table t";
}

void TestPgConnection::refusalSaysWhatToDo() {
    QFETCH(QString, sql);
    QFETCH(QString, sqlState);
    QFETCH(QString, message);
    conn_->exec(QStringLiteral("DO $$ BEGIN CREATE ROLE vedomir_no_rights NOLOGIN; EXCEPTION WHEN "
                               "duplicate_object THEN NULL; END $$"));
    try {
        conn_->exec(sql);
        QFAIL("the statement ran");
    } catch (const pg::ServerError& e) {
        QCOMPARE(e.sqlState(), sqlState);
        QCOMPARE(e.message(), message.arg(conn_->serverName(), conn_->role()));
    }
}

void TestPgConnection::busyRowIsTold() {
    // Kept at once, before the transaction opens. Inserted inside it, the row would be invisible
    // to the second session, whose UPDATE would change nothing and succeed.
    conn_->exec(QStringLiteral("INSERT INTO t VALUES (1, 'a')"));
    Connection other(db_->conninfo());
    pg::Transaction holding(*conn_);
    conn_->exec(QStringLiteral("SELECT * FROM t WHERE id = 1 FOR UPDATE"));
    // Without a limit the UPDATE would wait for ever: the transaction holding the row belongs to
    // this same thread.
    other.exec(QStringLiteral("SET lock_timeout = '100ms'"));
    try {
        other.exec(QStringLiteral("UPDATE t SET name = 'b' WHERE id = 1"));
        QFAIL("the held row was changed");
    } catch (const pg::ServerError& e) {
        QVERIFY2(e.isBusy(), qPrintable(e.sqlState()));
        QVERIFY2(e.message().contains(QStringLiteral("занят")) && e.message().contains(other.serverName()),
                 qPrintable(e.message()));
    }
}

void TestPgConnection::lostLinkIsTold() {
    Connection admin(db_->conninfo());
    // The second argument lets the call wait up to 10000 ms for the session to end, so that the
    // next statement does not race with its closing.
    admin.exec(QStringLiteral("SELECT pg_terminate_backend($1::int4, 10000)"),
               Params().integer(conn_->backendPid()));
    try {
        conn_->exec(QStringLiteral("SELECT 1"));
        QFAIL("a statement ran on a closed session");
    } catch (const pg::ServerError& e) {
        QVERIFY(e.isLinkLost());
        // Both connections use the same conninfo, so the name can be taken from the one still
        // alive.
        QVERIFY2(e.message().startsWith(QStringLiteral("Связь с сервером базы данных ") + admin.serverName() +
                                        QStringLiteral(" потеряна")),
                 qPrintable(e.message()));
    }
}

// The session takes an open transaction's work with it: the link is not made anew while the transaction
// is open, or the statements after the loss would run on their own, each kept at once.
void TestPgConnection::linkLostInATransactionIsNotMadeAnewUnderIt() {
    Connection admin(db_->conninfo());
    {
        pg::Transaction tx(*conn_);
        conn_->exec(QStringLiteral("INSERT INTO t VALUES (1, 'a')"));
        admin.exec(QStringLiteral("SELECT pg_terminate_backend($1::int4, 10000)"),
                   Params().integer(conn_->backendPid()));
        QVERIFY_THROWS_EXCEPTION(pg::ServerError, conn_->exec(QStringLiteral("SELECT 1")));
        try {
            // tx is still open on the client's side although its session is dead, so restoring
            // must be refused.
            conn_->restore();
            QFAIL("the link was made anew under the transaction");
        } catch (const pg::ServerError& e) {
            QVERIFY2(e.isLinkLost(), qPrintable(e.message()));
        }
    }
    // Possible only after the block, where the destruction of tx has ended the transaction.
    QVERIFY(conn_->restore());
    QCOMPARE(conn_->exec(QStringLiteral("SELECT count(*) FROM t")).integer(0, 0), 0);
}

// A statement prepared before the link was lost ended with its session: dropping it later sends nothing to
// the session made anew (where the same name may now be another statement).
void TestPgConnection::statementOfALostSessionIsNotDeallocatedInTheNewOne() {
    std::optional<pg::Statement> old(conn_->prepare(QStringLiteral("SELECT 1"), {}));
    const QString name = conn_->exec(QStringLiteral("SELECT name FROM pg_prepared_statements")).text(0, 0);
    Connection admin(db_->conninfo());
    admin.exec(QStringLiteral("SELECT pg_terminate_backend($1::int4, 10000)"),
               Params().integer(conn_->backendPid()));
    QVERIFY_THROWS_EXCEPTION(pg::ServerError, conn_->exec(QStringLiteral("SELECT 1")));
    QVERIFY(conn_->restore());
    conn_->exec(QStringLiteral("PREPARE \"%1\" AS SELECT 2").arg(name));
    old.reset();
    QCOMPARE(conn_
                 ->exec(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE name = $1"),
                        Params().text(name))
                 .integer(0, 0),
             1);
}

// A session whose default has the commit's flush turned off (a role or database set so, or the connection's
// own options) still commits durably: the program turns it back on, and leaves a stronger setting alone.
void TestPgConnection::commitIsNeverLeftUnflushed() {
    for (const char* given : {"off", "remote_apply"}) {
        Connection c(db_->conninfo() +
                     QStringLiteral(" options='-c synchronous_commit=%1'").arg(QLatin1String(given)));
        const QString expected =
            QLatin1String(given) == QLatin1String("off") ? QStringLiteral("on") : QLatin1String(given);
        QCOMPARE(c.exec(QStringLiteral("SHOW synchronous_commit")).text(0, 0), expected);
    }
}

// Makes a QCoreApplication, which needs no display; its name and process id go into the name of
// the test database.
QTEST_GUILESS_MAIN(TestPgConnection)
#include "tst_pg_connection.moc"
