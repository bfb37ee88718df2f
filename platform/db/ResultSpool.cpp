#include "ResultSpool.h"

#include "StoredText.h"
#include "Waiting.h"

#include <QTemporaryFile>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// A row: the number of its values, then each value: a 32-bit length of its text in UTF-8 bytes and the
// text, -1 for null, or -2 and a 64-bit integer.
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

void ResultSpool::beginRow(int values) {
    row_.clear();
    put<qint32>(row_, qint32(values));
}

void ResultSpool::addNull() {
    put<qint32>(row_, nullValue);
}

void ResultSpool::addInteger(qint64 value) {
    put<qint32>(row_, integerValue);
    put<qint64>(row_, value);
}

void ResultSpool::addText(const char* utf8, qsizetype bytes) {
    put<qint32>(row_, qint32(bytes));
    row_.append(utf8, bytes);
}

void ResultSpool::endRow() {
    std::lock_guard lock(mutex_);
    if (abandoned_) throw Abandoned{};
    offsets_.push_back(fileBytes_ + memory_.size());
    memory_.append(row_);
    if (memory_.size() > memoryLimit) spill();
    if (waiting_) grown_.notify_all();
}

void ResultSpool::finish(const QString& failure) {
    std::lock_guard lock(mutex_);
    whole_ = true;
    failure_ = failure;
    grown_.notify_all();
}

void ResultSpool::abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
}

// A wait longer than a moment is told as the engines tell theirs (the wait cursor): the reader itself
// waits for another copy on a thread the clerk does not see.
void ResultSpool::waitFor(std::unique_lock<std::mutex>& lock, qint64 index) const {
    bool told = false;
    while (!whole_ && index >= qint64(offsets_.size())) {
        waiting_ = true;
        if (grown_.wait_for(lock, waiting::moment) == std::cv_status::timeout && !told) {
            told = true;
            lock.unlock();
            waiting::tell();
            lock.lock();
        }
    }
    waiting_ = false;
}

qint64 ResultSpool::size() const {
    std::unique_lock lock(mutex_);
    waitFor(lock, std::numeric_limits<qint64>::max());
    if (!failure_.isEmpty()) throw Failed{failure_};
    return qint64(offsets_.size());
}

qint64 ResultSpool::sizeIfWhole() const {
    std::lock_guard lock(mutex_);
    return whole_ && failure_.isEmpty() ? qint64(offsets_.size()) : -1;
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
    const qint64 end =
        index + 1 < qint64(offsets_.size()) ? offsets_[size_t(index + 1)] : fileBytes_ + memory_.size();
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

bool ResultSpool::row(qint64 index, QVector<QVariant>& out) const {
    std::unique_lock lock(mutex_);
    waitFor(lock, index);
    if (index >= qint64(offsets_.size())) {
        if (!failure_.isEmpty()) throw Failed{failure_};
        return false;
    }
    const QByteArray bytes = bytesOf(index);
    const char* p = bytes.constData();
    out = QVector<QVariant>(take<qint32>(p));
    for (QVariant& v : out) {
        const qint32 n = take<qint32>(p);
        if (n == integerValue) {
            v = QVariant(take<qint64>(p));
        } else if (n >= 0) {
            v = storedText(QByteArrayView(p, n));
            p += n;
        }
    }
    return true;
}
