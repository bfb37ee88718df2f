/*
 * Takes one-byte locks through a descriptor kept open for the object's life; set() asks without
 * waiting, and a refusal comes back as false.
 */
#include "FileLocks.h"

#include "DbError.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Far beyond any table's size and the engine's own lock bytes.
constexpr qint64 tableByte = (qint64(1) << 40) - 1;
// Row 5 locks byte 1099511627781; row ids from 0 up stay clear of tableByte, the byte just below.
constexpr qint64 recordBase = qint64(1) << 40;
} // namespace

FileLocks::FileLocks(const QString& path) {
    // Read-write, because fcntl wants a readable descriptor for a shared lock and a writable one
    // for an exclusive lock.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        throw DbError(QStringLiteral("Нет доступа к файлу таблицы «%1»: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

FileLocks::~FileLocks() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileLocks::set(short type, qint64 offset) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    // Open-file-description locks require a zero l_pid.
    lock.l_pid = 0;
    return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

bool FileLocks::shareTable() {
    return set(F_RDLCK, tableByte);
}
bool FileLocks::lockExclusive() {
    return set(F_WRLCK, tableByte);
}
bool FileLocks::lockRecord(qint64 rowid) {
    return set(F_WRLCK, recordBase + rowid);
}
void FileLocks::unlockRecord(qint64 rowid) {
    set(F_UNLCK, recordBase + rowid);
}
