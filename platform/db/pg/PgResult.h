#pragma once
// The rows of one statement's answer, owned (and freed) by this object; values read in libpq's text form.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

struct pg_result;

namespace pg {

class Result {
public:
    explicit Result(pg_result* result = nullptr);
    ~Result();
    Result(Result&& other) noexcept;
    Result& operator=(Result&& other) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int rows() const;
    int columns() const;
    int column(const QString& name) const; // -1 when there is no such column
    QString columnName(int column) const;
    int parameters() const;  // of a prepared statement described (Statement::sendDescribe)
    qint64 affected() const; // rows changed by INSERT, UPDATE or DELETE
    QString command() const; // the command tag: "COMMIT", "ROLLBACK", "INSERT 0 1"

    bool isNull(int row, int column) const;
    QString text(int row, int column) const;        // a null QString for NULL
    QByteArrayView utf8(int row, int column) const; // the server's own bytes, valid while the result lives
    qint64 integer(int row, int column) const;
    bool boolean(int row, int column) const;
    QDate date(int row, int column) const;
    QByteArray bytes(int row, int column) const; // a bytea column
    const pg_result* handle() const { return result_; }

private:
    QByteArray raw(int row, int column) const;

    pg_result* result_ = nullptr;
};

} // namespace pg
