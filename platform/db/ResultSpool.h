#pragma once
// The rows of a query result, read whole while the query opens, so that no statement stays open (and no
// read lock stays on the table files) while a clerk looks at the result or a register walks it. The
// first rows stay in memory; a long result goes on into a temporary file.

#include <QByteArray>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

class QTemporaryFile;

class ResultSpool {
public:
    ResultSpool();
    ~ResultSpool();
    ResultSpool(const ResultSpool&) = delete;
    ResultSpool& operator=(const ResultSpool&) = delete;

    // Values are null, texts or integers.
    void append(const QVector<QVariant>& values);
    qint64 size() const { return qint64(offsets_.size()); }
    // Throws std::runtime_error when the temporary file cannot be written or read.
    QVector<QVariant> row(qint64 index) const;

    static constexpr qsizetype memoryLimit = 8 << 20; // bytes kept in memory before the file takes over

private:
    void spill();
    QByteArray bytesOf(qint64 index) const;

    std::vector<qint64> offsets_; // where each row starts; rows before fileBytes_ lie in the file
    QByteArray memory_;           // the rows from fileBytes_ on
    qint64 fileBytes_ = 0;
    std::unique_ptr<QTemporaryFile> file_;
    mutable QByteArray block_; // a piece of the file read ahead, for rows read one after another
    mutable qint64 blockStart_ = -1;
};
