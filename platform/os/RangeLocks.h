#pragma once
// Byte-range locks on one file, held by this object's own handle of the file: the system drops them when
// the object is destroyed or its process dies, so a copy that crashes never leaves a record locked. Each
// lock covers one byte at the given offset; the offsets are the caller's and may lie beyond the file's end.

#include <QString>
#ifdef Q_OS_WIN
#include <QHash>
#endif

class RangeLocks {
public:
    explicit RangeLocks(const QString& path); // opens the file for reading and writing; throws OsError
    ~RangeLocks();
    RangeLocks(const RangeLocks&) = delete;
    RangeLocks& operator=(const RangeLocks&) = delete;

    // False while another holder has a lock on the byte that conflicts. A lock this object already holds
    // on the byte is replaced by the one asked for.
    bool tryShared(qint64 offset);
    bool tryExclusive(qint64 offset);
    void unlock(qint64 offset);

private:
#ifdef Q_OS_WIN
    enum class Held { Shared, Exclusive };
    void* handle_ = nullptr;
    QHash<qint64, Held> held_; // Windows stacks a handle's locks; the one lock held on each byte
#else
    int fd_ = -1;
#endif
};
