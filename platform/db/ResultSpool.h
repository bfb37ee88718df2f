#pragma once
// The rows of a query result, read to its end by a thread of their own (see QueryReader) and taken by the
// dataset that shows them: a row is there as soon as it is read, and asking for one further on waits
// until it is read or the result ends. The first rows stay in memory; a long result goes on into a
// temporary file.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class QTemporaryFile;

class ResultSpool {
public:
    // Thrown to the reading thread by append() once nobody wants the rest of the result.
    struct Abandoned {};
    // Thrown to the taking side when the reading failed before the row asked for.
    struct Failed {
        QString message;
    };

    ResultSpool();
    ~ResultSpool();
    ResultSpool(const ResultSpool&) = delete;
    ResultSpool& operator=(const ResultSpool&) = delete;

    // The reading side: a row value by value, as the engine gives them (texts in UTF-8), then ended.
    // endRow() throws Abandoned, or std::runtime_error when the temporary file cannot be written.
    void beginRow(int values);
    void addNull();
    void addInteger(qint64 value);
    void addText(const char* utf8, qsizetype bytes);
    void endRow();
    // The result is whole, or its reading failed with the message.
    void finish(const QString& failure = {});

    // The taking side.
    void abandon();
    // Waits until the row is read; false when the result ended before it. Throws std::runtime_error when
    // the temporary file cannot be read.
    bool row(qint64 index, QVector<QVariant>& out) const;
    // Waits for the whole result.
    qint64 size() const;
    // The number of rows once the result is whole; -1 while it is being read.
    qint64 sizeIfWhole() const;

    static constexpr qsizetype memoryLimit = 8 << 20; // bytes kept in memory before the file takes over

private:
    // Waits, holding the lock, until the row is read or the result has ended.
    void waitFor(std::unique_lock<std::mutex>& lock, qint64 index) const;
    void spill();
    QByteArray bytesOf(qint64 index) const;

    QByteArray row_; // the row being read, before it joins the others

    mutable std::mutex mutex_;
    mutable std::condition_variable grown_;
    mutable bool waiting_ = false; // a taker waits for a row
    bool whole_ = false;
    bool abandoned_ = false;
    QString failure_;

    std::vector<qint64> offsets_; // where each row starts; rows before fileBytes_ lie in the file
    QByteArray memory_;           // the rows from fileBytes_ on
    qint64 fileBytes_ = 0;
    std::unique_ptr<QTemporaryFile> file_;
    mutable QByteArray block_; // a piece of the file read ahead, for rows read one after another
    mutable qint64 blockStart_ = -1;
};
