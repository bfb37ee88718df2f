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

struct Kept {
    int fd;
    int access; // O_RDONLY, O_WRONLY or O_RDWR
};

struct File {
    int users = 0;
    std::vector<Kept> kept; // descriptors whose user has gone: given to the next user, closed with the last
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
    const int access = flags & O_ACCMODE;
    Registry& r = registry();
    struct stat st {};
    // A descriptor kept for the file serves again, so that a program that opens and closes databases on
    // the folder all day holds no more descriptors than it has users of each file at once.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        std::lock_guard lock(r.mutex);
        const auto file = r.files.find(FileId{st.st_dev, st.st_ino});
        if (file != r.files.end())
            for (auto k = file->second.kept.begin(); k != file->second.kept.end(); ++k)
                if (k->access == access) {
                    const int fd = k->fd;
                    file->second.kept.erase(k);
                    ++file->second.users;
                    r.owner[fd] = file->first;
                    return fd;
                }
    }
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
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
    file.kept.push_back(Kept{fd, ::fcntl(fd, F_GETFL) & O_ACCMODE});
    if (--file.users > 0) return;
    for (const Kept& kept : file.kept)
        ::close(kept.fd);
    r.files.erase(id);
}

} // namespace os::openfiles
