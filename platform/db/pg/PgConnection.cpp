#include "PgConnection.h"

#include "PgConnectFailure.h"
#include "PgError.h"
#include "PgStatement.h"
#include "Socket.h"
#include "Waiting.h"

#include <algorithm>
#include <chrono>
#include <libpq-fe.h>
#include <memory>

namespace pg {

Connection::Connection(const QString& conninfo) {
    const QByteArray info = conninfo.toUtf8();
    // The string is expanded in place of "dbname"; the later keywords override what it says, so the text
    // always travels as UTF-8 whatever the server's or the role's settings.
    const char* keywords[] = {"dbname", "fallback_application_name", "client_encoding", nullptr};
    const char* values[] = {info.constData(), "vedomir", "UTF8", nullptr};
    conn_ = PQconnectStartParams(keywords, values, 1);
    if (!conn_) throw ServerError(QStringLiteral("Нет памяти для связи с сервером базы данных."), {});
    // The server's refusal then carries its SQLSTATE in its words, in whatever language it speaks, and
    // the message can say what to do about it.
    PQsetErrorVerbosity(conn_, PQERRORS_VERBOSE);
    if (!connected()) {
        const ServerError error = connectFailure(conn_);
        PQfinish(conn_);
        throw error;
    }
    PQsetErrorVerbosity(conn_, PQERRORS_DEFAULT);
    // The server's notices (an unlock of a lock not held, say) are answered by the statement's result
    // already; libpq would print them on the terminal.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    setUp();
}

bool Connection::connected() {
    // As PQconnectdb waits, connect_timeout included (each wait of a host at most that long).
    const QByteArray timeout = [&] {
        std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(PQconninfo(conn_),
                                                                               PQconninfoFree);
        for (const PQconninfoOption* o = options.get(); o && o->keyword; ++o)
            if (qstrcmp(o->keyword, "connect_timeout") == 0 && o->val) return QByteArray(o->val);
        return QByteArray();
    }();
    const int seconds = timeout.toInt();
    const int waitMs = seconds > 0 ? std::max(seconds, 2) * 1000 : -1;
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state == PGRES_POLLING_READING || state == PGRES_POLLING_WRITING) {
        const bool ready = state == PGRES_POLLING_WRITING ? os::waitWritable(PQsocket(conn_), waitMs)
                                                          : os::waitReadable(PQsocket(conn_), waitMs);
        if (!ready) return false;
        state = PQconnectPoll(conn_);
    }
    return state == PGRES_POLLING_OK;
}

void Connection::setUp() {
    // A commit the server acknowledged is on its disk before the clerk hears "saved": a session never
    // runs with synchronous_commit off, whatever the role's, database's or cluster's default says (a
    // stronger setting, with standbys, stays as it is).
    exec(QStringLiteral("SET bytea_output = 'hex'; SELECT set_config('synchronous_commit', 'on', false) "
                        "WHERE current_setting('synchronous_commit') = 'off'"));
}

bool Connection::restore() {
    if (PQstatus(conn_) == CONNECTION_OK) return false;
    if (transactions_ > 0) throw statementError(conn_, nullptr);
    PQreset(conn_);
    ++sessions_;
    if (PQstatus(conn_) != CONNECTION_OK) throw statementError(conn_, nullptr);
    setUp();
    return true;
}

Connection::~Connection() {
    PQfinish(conn_);
}

QString Connection::serverName() const {
    return pg::serverName(conn_);
}

QString Connection::database() const {
    return QString::fromUtf8(PQdb(conn_));
}

QString Connection::role() const {
    return QString::fromUtf8(PQuser(conn_));
}

int Connection::backendPid() const {
    return PQbackendPID(conn_);
}

bool Connection::inTransaction() const {
    return PQtransactionStatus(conn_) != PQTRANS_IDLE;
}

bool Connection::transactionFailed() const {
    return PQtransactionStatus(conn_) == PQTRANS_INERROR;
}

bool Connection::answeredWithin(int ms) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (PQconsumeInput(conn_) && PQisBusy(conn_)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) return false;
        if (!os::waitReadable(PQsocket(conn_), int(left.count()))) return false;
    }
    return true;
}

void Connection::countRoundTrip() {
    ++roundTrips_;
    ++allRoundTrips_;
}

Result Connection::answer(int sent) {
    countRoundTrip();
    if (!sent) throw statementError(conn_, nullptr);
    if (!answeredWithin(int(waiting::moment.count()))) waiting::tell();
    // The answer of the last statement sent; a failed one ends the run.
    pg_result* result = nullptr;
    while (pg_result* next = PQgetResult(conn_)) {
        PQclear(result);
        result = next;
        if (PQstatus(conn_) == CONNECTION_BAD) break;
    }
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Result(result);
    Result owner(result); // freed once the error is taken from it
    throw statementError(conn_, result);
}

void Connection::answerRows(int sent, const std::function<void(const Result& row)>& row) {
    countRoundTrip();
    if (!sent) throw statementError(conn_, nullptr);
    PQsetSingleRowMode(conn_);
    if (!answeredWithin(int(waiting::moment.count()))) waiting::tell();
    try {
        while (pg_result* r = PQgetResult(conn_)) {
            const ExecStatusType status = PQresultStatus(r);
            Result owner(r);
            if (status == PGRES_SINGLE_TUPLE)
                row(owner);
            else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
                throw statementError(conn_, r);
            if (PQstatus(conn_) == CONNECTION_BAD) break;
        }
    } catch (...) {
        if (PGcancel* cancel = PQgetCancel(conn_)) {
            char error[256];
            PQcancel(cancel, error, int(sizeof error));
            PQfreeCancel(cancel);
        }
        // Every answer is taken before the connection serves another statement.
        while (pg_result* rest = PQgetResult(conn_))
            PQclear(rest);
        throw;
    }
}

void Connection::execQuietly(const QByteArray& sql) noexcept {
    countRoundTrip();
    PQclear(PQexec(conn_, sql.constData()));
}

QStringList Connection::notifications() {
    if (!PQconsumeInput(conn_)) throw statementError(conn_, nullptr);
    QStringList payloads;
    while (PGnotify* notice = PQnotifies(conn_)) {
        payloads << QString::fromUtf8(notice->extra);
        PQfreemem(notice);
    }
    return payloads;
}

Result Connection::exec(const QString& sql) {
    return answer(PQsendQuery(conn_, sql.toUtf8().constData()));
}

int Connection::send(const QString& sql, const Params& params) {
    return PQsendQueryParams(conn_, sql.toUtf8().constData(), params.size(), params.types(), params.values(),
                             params.lengths(), params.formats(), 0);
}

Result Connection::exec(const QString& sql, const Params& params) {
    return answer(send(sql, params));
}

Statement Connection::prepare(const QString& sql, const std::vector<Type>& types) {
    return Statement(*this, QStringLiteral("vedomir_%1").arg(++statements_), sql, types);
}

Statement Connection::prepare(const QString& sql, const std::vector<Type>& types, Pipeline& batch) {
    return Statement(*this, QStringLiteral("vedomir_%1").arg(++statements_), sql, types, batch);
}

namespace {

QString lockCall(const char* function, Connection::LockMode mode) {
    return QStringLiteral("SELECT %1%2($1::int4, $2::int4)")
        .arg(QLatin1String(function),
             mode == Connection::LockMode::Shared ? QStringLiteral("_shared") : QString());
}

} // namespace

bool Connection::tryLock(qint32 space, qint32 key, LockMode mode) {
    return exec(lockCall("pg_try_advisory_lock", mode), Params().integer(space).integer(key)).boolean(0, 0);
}

bool Connection::unlock(qint32 space, qint32 key, LockMode mode) {
    return exec(lockCall("pg_advisory_unlock", mode), Params().integer(space).integer(key)).boolean(0, 0);
}

bool Connection::unlock(qint64 key) {
    return exec(QStringLiteral("SELECT pg_advisory_unlock($1)"), Params().integer(key)).boolean(0, 0);
}

} // namespace pg
