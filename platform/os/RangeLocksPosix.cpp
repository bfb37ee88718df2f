#include "RangeLocks.h"

#include "OsError.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        throw OsError(QStringLiteral("Нет доступа к файлу таблицы «%1»: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

RangeLocks::~RangeLocks() {
    if (fd_ >= 0) ::close(fd_);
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
