/*
 * Maps the file-system steps onto POSIX calls with locally encoded paths; where a step returns
 * text, it comes from errno right after the failing call.
 */
#include "FileSystem.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

QString reason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray name(const QString& path) {
    return QFile::encodeName(path);
}

QString syncOpened(const QString& path, int flags) {
    const int fd = ::open(name(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return reason();
    QString error;
    // The reason is taken before close, which may overwrite errno.
    if (::fsync(fd) != 0) error = reason();
    ::close(fd);
    return error;
}

} // namespace

QString syncFile(const QString& path) {
    return syncOpened(path, O_RDONLY);
}

QString syncFolder(const QString& path) {
    // O_DIRECTORY makes the open fail when the path is not a folder.
    return syncOpened(path, O_RDONLY | O_DIRECTORY);
}

QString replaceFile(const QString& from, const QString& to) {
    return std::rename(name(from).constData(), name(to).constData()) == 0 ? QString() : reason();
}

bool hasRight(const QString& path, Right right) {
    // The rights of the effective user, as the kernel will judge every open.
    const int mode = right == Right::Write ? W_OK : right == Right::Enter ? R_OK | X_OK : R_OK;
    return ::faccessat(AT_FDCWD, name(path).constData(), mode, AT_EACCESS) == 0;
}

bool outOfRoom(const QFileDevice& file) {
    return file.error() == QFileDevice::ResourceError;
}

QString giveNewFolderPermissions(const QString& folder) {
    // umask tells the old mask only while setting a new one, so the process-wide mask is zeroed
    // and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 the folder gets 0777 & ~022 = 0755.
    return ::chmod(name(folder).constData(), 0777 & ~mask) == 0 ? QString() : reason();
}

} // namespace os
