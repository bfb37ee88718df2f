#pragma once
// A thin RAII wrapper over the SQLite C API, private to the database layer: no SQLite type leaves
// platform/db.

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite {

// Thrown for any SQLite failure; the caller turns it into a user's text.
struct Failure {
    int code;        // extended result code
    QString message; // what happened, in Russian (the engine's own text kept where it names a thing)
};

class Connection {
public:
    Connection() = default;
    explicit Connection(const QString& path, bool readOnly = false);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    void exec(const QString& sql);
    qint64 lastInsertRowid() const;
    int changes() const;

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QVariant& value); // 1-based; null QVariant binds NULL
    int parameterCount() const;
    QString parameterName(int index) const; // 1-based, with its prefix (":D")
    bool step();                            // true while a row is there
    void reset();
    int columnCount() const;
    QString columnName(int column) const;
    QVariant column(int column) const; // text, integer, real or null
    qint64 columnInt(int column) const;
    bool columnIsNull(int column) const;
    bool columnIsInteger(int column) const;
    // The value as text in UTF-8, the engine's own bytes, valid until the next step.
    QByteArrayView columnUtf8(int column) const;

private:
    Connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

[[noreturn]] void fail(sqlite3* db, int code);

// The URI that opens a file by path in a mode ("ro", "rw", "rwc"), whatever characters the path holds.
QString uri(const QString& path, const QString& mode);

} // namespace sqlite
