/*
 * Reads a file's beginning through a descriptor counted by the openfiles registry, which must also
 * close it.
 */
#include "FileStart.h"

#include "OpenFilesPosix.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

FileStart readFileStart(const QString& path, qint64 maxBytes) {
    FileStart start;
    const int fd = openfiles::open(path, O_RDONLY);
    if (fd < 0) return start;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        start.opened = true;
        start.size = st.st_size;
        start.head.resize(qsizetype(std::min<qint64>(maxBytes, start.size)));
        qsizetype read = 0;
        while (read < start.head.size()) {
            // The descriptor may have served an earlier user, so pread names its offset instead of
            // trusting the file position.
            const ssize_t n = ::pread(fd, start.head.data() + read, size_t(start.head.size() - read), read);
            if (n <= 0) break;
            read += n;
        }
        // A file that shrank after fstat, or a failed read, leaves fewer bytes.
        start.head.truncate(read);
    }
    openfiles::close(fd);
    return start;
}

} // namespace os
