#include "RangeLocks.h"

#include "OpenFilesPosix.h"
#include "OsError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

// Open-file-description locks: they belong to this open of the file, not to the process, so two objects
// of one process exclude each other as two copies do, and closing another descriptor of the same file
// never drops them.
bool setLock(int fd, short type, qint64 offset) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    lock.l_pid = 0;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

} // namespace

RangeLocks::RangeLocks(const QString& path) {
    // Through the process's table of open files: the storage engine's own locks on the file must outlive
    // this object when another part of the program still works on it.
    fd_ = os::openfiles::open(path, O_RDWR);
    if (fd_ < 0)
        throw OsError(QStringLiteral("Нет доступа к файлу таблицы «%1»: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

RangeLocks::~RangeLocks() {
    os::openfiles::close(fd_);
}

bool RangeLocks::tryShared(qint64 offset) {
    return setLock(fd_, F_RDLCK, offset);
}

bool RangeLocks::tryExclusive(qint64 offset) {
    return setLock(fd_, F_WRLCK, offset);
}

void RangeLocks::unlock(qint64 offset) {
    setLock(fd_, F_UNLCK, offset);
}
