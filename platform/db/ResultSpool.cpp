#include "ResultSpool.h"

#include <QTemporaryFile>
#include <cstring>
#include <stdexcept>

namespace {

// A value: a 32-bit length of its text in UTF-16 units, -1 for null or -2 for an integer that follows.
constexpr qint32 nullValue = -1;
constexpr qint32 integerValue = -2;
constexpr qint64 readAhead = 256 << 10;

template <typename T> void put(QByteArray& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <typename T> T take(const char*& p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

} // namespace

ResultSpool::ResultSpool() = default;
ResultSpool::~ResultSpool() = default;

void ResultSpool::append(const QVector<QVariant>& values) {
    offsets_.push_back(fileBytes_ + memory_.size());
    put<qint32>(memory_, qint32(values.size()));
    for (const QVariant& v : values) {
        if (v.isNull()) {
            put<qint32>(memory_, nullValue);
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            put<qint32>(memory_, integerValue);
            put<qint64>(memory_, v.toLongLong());
        } else {
            const QString text = v.toString();
            put<qint32>(memory_, qint32(text.size()));
            memory_.append(reinterpret_cast<const char*>(text.utf16()),
                           text.size() * qsizetype(sizeof(char16_t)));
        }
    }
    if (memory_.size() > memoryLimit) spill();
}

void ResultSpool::spill() {
    if (!file_) {
        file_ = std::make_unique<QTemporaryFile>();
        if (!file_->open()) throw std::runtime_error("cannot create a temporary file");
    }
    file_->seek(fileBytes_);
    if (file_->write(memory_) != memory_.size()) throw std::runtime_error("cannot write a temporary file");
    fileBytes_ += memory_.size();
    memory_.clear();
}

QByteArray ResultSpool::bytesOf(qint64 index) const {
    const qint64 start = offsets_[size_t(index)];
    const qint64 end = index + 1 < size() ? offsets_[size_t(index + 1)] : fileBytes_ + memory_.size();
    // A row is never split between the file and memory: the memory goes to the file only after a row.
    if (start >= fileBytes_)
        return QByteArray::fromRawData(memory_.constData() + (start - fileBytes_), end - start);
    if (blockStart_ < 0 || start < blockStart_ || end > blockStart_ + block_.size()) {
        file_->seek(start);
        block_ = file_->read(std::max(end - start, std::min(readAhead, fileBytes_ - start)));
        blockStart_ = start;
        if (blockStart_ + block_.size() < std::min(end, fileBytes_))
            throw std::runtime_error("cannot read a temporary file");
    }
    return QByteArray::fromRawData(block_.constData() + (start - blockStart_), end - start);
}

QVector<QVariant> ResultSpool::row(qint64 index) const {
    const QByteArray bytes = bytesOf(index);
    const char* p = bytes.constData();
    QVector<QVariant> values(take<qint32>(p));
    for (QVariant& v : values) {
        const qint32 n = take<qint32>(p);
        if (n == integerValue) {
            v = QVariant(take<qint64>(p));
        } else if (n >= 0) {
            v = QString(reinterpret_cast<const QChar*>(p), n);
            p += n * qsizetype(sizeof(char16_t));
        }
    }
    return values;
}
