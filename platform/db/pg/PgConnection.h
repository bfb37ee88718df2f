#pragma once
// One connection to the database server (libpq), owned and closed by this object: statements with typed
// parameters, prepared statements, and the session's advisory locks, which the server drops when the
// connection ends, so that a copy of the program that dies frees what it held.

#include "PgParams.h"
#include "PgResult.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

struct pg_conn;

namespace pg {

class Statement;
class Pipeline;

class Connection {
public:
    // `conninfo` is a libpq connection string or URI. Throws ServerError naming the server on failure.
    explicit Connection(const QString& conninfo);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    pg_conn* handle() const { return conn_; }
    QString serverName() const;
    QString database() const; // the name of the database connected to
    QString role() const;     // the role connected as
    int backendPid() const;
    // Makes the connection anew when the link was lost (the server's session, with its prepared statements
    // and locks, is gone): true when it did; throws ServerError naming the server when it cannot, and
    // while a Transaction on it is open (its work went with the session; what followed would not be part
    // of it).
    bool restore();
    // Which session of the server the connection is: a new one after each restore. A prepared statement
    // lives only in the session it was prepared in.
    int session() const { return sessions_; }
    // Whether a transaction is open on the connection (also one that failed and awaits its rollback).
    bool inTransaction() const;
    // Whether a statement of the open transaction failed: it can only be rolled back.
    bool transactionFailed() const;

    // Runs one or more statements without parameters; the answer of the last is returned.
    Result exec(const QString& sql);
    // The same where a failure has nothing left to tell (a rollback or a deallocation while an exception
    // is on its way, or in a destructor): never throws.
    void execQuietly(const QByteArray& sql) noexcept;
    // One statement with $1, $2, ... bound to `params`.
    Result exec(const QString& sql, const Params& params);
    // Queues one statement with $1, $2, ... bound to `params` without waiting (what PQsendQueryParams
    // returned), to be answered by answer() or, in a pipeline, by Pipeline::run.
    int send(const QString& sql, const Params& params);
    // Parsed and planned once on the server; run as often as needed while this connection lives.
    Statement prepare(const QString& sql, const std::vector<Type>& types);
    // The same as a step of the batch.
    Statement prepare(const QString& sql, const std::vector<Type>& types, Pipeline& batch);

    // Session-level advisory locks: a lock on (space, key) held by one connection is refused to every
    // other until released or until the holder's connection ends. Shared locks exclude only exclusive ones.
    enum class LockMode { Exclusive, Shared };
    bool tryLock(qint32 space, qint32 key, LockMode mode = LockMode::Exclusive);
    // False when this connection did not hold the lock.
    bool unlock(qint32 space, qint32 key, LockMode mode = LockMode::Exclusive);
    // A lock taken on one 64-bit key (pg_try_advisory_lock(bigint)), which the server keeps apart from
    // every lock on two keys.
    bool unlock(qint64 key);

    // Waits for the answer to a statement sent on this connection (`sent`: what the PQsend... call
    // returned) and returns it when the statement succeeded; throws ServerError otherwise. A statement the
    // server has not answered within waiting::moment (it waits for another copy's lock, or works long) is
    // told through waiting's hook, as a wait for the table files is.
    Result answer(int sent);
    // The same for rows that come one at a time (single-row mode): each is handed to `row` as it
    // arrives, so that a long answer is neither waited for whole nor held whole in memory. When `row`
    // throws, the statement is cancelled on the server and the exception goes on.
    void answerRows(int sent, const std::function<void(const Result& row)>& row);
    // The payloads of the notifications, on the channels this connection listens to, that have come since
    // last asked: those that came with the answers, and those the socket holds now, read without waiting
    // (no round trip). Throws ServerError when the link is lost.
    QStringList notifications();
    // The answers waited for on this connection so far: one a statement, prepared or not.
    qint64 roundTrips() const { return roundTrips_; }
    // Those of every connection of the process (a copy's own, its query readers', its tools').
    static qint64 allRoundTrips() { return allRoundTrips_; }

private:
    friend class Transaction;
    friend class Pipeline;
    // Waits until the connection started is made (true) or has failed.
    bool connected();
    void setUp();
    // Whether the answer has come within `ms` milliseconds (or the link failed, which the answer tells).
    bool answeredWithin(int ms);
    void countRoundTrip();

    pg_conn* conn_ = nullptr;
    int statements_ = 0;
    int sessions_ = 0;
    qint64 roundTrips_ = 0;
    static inline std::atomic<qint64> allRoundTrips_ = 0;
    int transactions_ = 0; // Transaction objects open on the connection
};

} // namespace pg
