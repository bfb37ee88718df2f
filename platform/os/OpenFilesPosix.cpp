#include "OpenFilesPosix.h"

#include <QFile>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace os::openfiles {
namespace {

using FileId = std::pair<dev_t, ino_t>;

struct File {
    int users = 0;
    std::vector<int> kept; // descriptors whose user has gone, closed with the last one
};

struct Registry {
    std::mutex mutex;
    std::map<FileId, File> files;
    std::map<int, FileId> owner; // each open descriptor's file
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

int open(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const FileId id{st.st_dev, st.st_ino};
    ++r.files[id].users;
    r.owner[fd] = id;
    return fd;
}

void close(int fd) {
    if (fd < 0) return;
    // The locks of this open of the file go now, whenever the descriptor itself is closed.
    struct flock all {};
    all.l_type = F_UNLCK;
    all.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &all);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto owned = r.owner.find(fd);
    if (owned == r.owner.end()) {
        ::close(fd);
        return;
    }
    const FileId id = owned->second;
    r.owner.erase(owned);
    File& file = r.files[id];
    file.kept.push_back(fd);
    if (--file.users > 0) return;
    for (int kept : file.kept)
        ::close(kept);
    r.files.erase(id);
}

} // namespace os::openfiles
