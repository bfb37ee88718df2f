// A preload library that records what a process does to the files under one folder, in the order the
// operating system sees it: every write with its bytes, every truncation, every sync of a file or a
// folder, every file or folder made, renamed, linked or removed. The power-loss test replays the record
// to rebuild the folder as a power cut at any point would leave it (CrashLog.h reads it).
//
//   POWERLOSS_ROOT  the folder watched (an absolute path without symbolic links)
//   POWERLOSS_LOG   the file the record is appended to; several processes may append at once
//   POWERLOSS_REFUSE_FOLDER_SYNC  when set, a sync of a folder under the root fails with EINVAL, as on
//                   file systems that cannot sync a folder's entries (some network ones)
//
// Each entry is one write of the layout in CrashLog.h. Writes to the process's standard output are
// recorded as marks, so that "saved" said by a process sits in the record between the operations before
// and after it.

#include "CrashLogFormat.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

using namespace crashlog;

template <class F> F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct Watched {
    bool on = false;
    bool dir = false;
    uint64_t ino = 0;
};

constexpr int maxFd = 65536;

struct Recorder {
    std::recursive_mutex lock;
    std::string root;
    int log = -1;
    Watched fds[maxFd];
    bool ready = false;
    bool failed = false;
    bool refuseFolderSync = false;

    ssize_t (*write)(int, const void*, size_t) = nullptr;
    int (*open)(const char*, int, ...) = nullptr;

    Recorder() {
        write = real<ssize_t (*)(int, const void*, size_t)>("write");
        open = real<int (*)(const char*, int, ...)>("open64");
        const char* r = std::getenv("POWERLOSS_ROOT");
        const char* l = std::getenv("POWERLOSS_LOG");
        if (!r || !l || !write || !open) return;
        root = r;
        refuseFolderSync = std::getenv("POWERLOSS_REFUSE_FOLDER_SYNC") != nullptr;
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        log = open(l, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        ready = log >= 0;
    }

    // The path relative to the root ("" for the root itself), or false when it lies outside.
    bool relative(int dirfd, const char* path, std::string& out) {
        if (!ready || !path) return false;
        std::string full;
        if (path[0] == '/') {
            full = path;
        } else {
            char base[PATH_MAX];
            if (dirfd == AT_FDCWD) {
                if (!getcwd(base, sizeof base)) return false;
            } else {
                const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
                const ssize_t n = readlink(link.c_str(), base, sizeof base - 1);
                if (n <= 0) return false;
                base[n] = 0;
            }
            full = std::string(base) + "/" + path;
        }
        // Lexically: "." and ".." and doubled slashes out.
        std::string parts;
        size_t at = 0;
        while (at <= full.size()) {
            size_t end = full.find('/', at);
            if (end == std::string::npos) end = full.size();
            const std::string part = full.substr(at, end - at);
            if (part == "..") {
                const size_t cut = parts.rfind('/');
                parts.erase(cut == std::string::npos ? 0 : cut);
            } else if (!part.empty() && part != ".") {
                parts += "/" + part;
            }
            at = end + 1;
        }
        if (parts == root) {
            out.clear();
            return true;
        }
        if (parts.compare(0, root.size() + 1, root + "/") != 0) return false;
        out = parts.substr(root.size() + 1);
        return true;
    }

    void put(Op op, uint64_t ino, int64_t offset, const std::string& a, const std::string& b,
             const void* data, uint64_t size) {
        Header h{};
        h.op = uint32_t(op);
        h.pid = uint32_t(getpid());
        h.ino = ino;
        h.offset = offset;
        h.size = size;
        h.pathA = uint32_t(a.size());
        h.pathB = uint32_t(b.size());
        std::string entry(reinterpret_cast<const char*>(&h), sizeof h);
        entry += a;
        entry += b;
        if (size) entry.append(static_cast<const char*>(data), size);
        // One write per entry: appends of several processes do not interleave.
        if (write(log, entry.data(), entry.size()) != ssize_t(entry.size())) failed = true;
    }

    void watch(int fd) {
        struct stat st;
        if (fd < 0 || fd >= maxFd || fstat(fd, &st) != 0) return;
        fds[fd] = Watched{true, S_ISDIR(st.st_mode), uint64_t(st.st_ino)};
    }
};

Recorder& recorder() {
    static Recorder r;
    return r;
}

// An operation and its entry are one step for every process that records into the log: the log's own
// lock is held from before the call until its entry is written, so the record's order is the order in
// which the system did them (another copy's truncation of a file never comes before the entry that made
// it). Steps of the threads of one process nest.
class Turn {
public:
    explicit Turn(Recorder& r, bool needed = true)
        : r_(r)
        , on_(needed) {
        if (!on_) return;
        r_.lock.lock();
        if (depth()++ == 0 && r_.ready) flock(r_.log, LOCK_EX);
    }
    ~Turn() {
        if (!on_) return;
        if (--depth() == 0 && r_.ready) flock(r_.log, LOCK_UN);
        r_.lock.unlock();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    static int& depth() {
        thread_local int d = 0;
        return d;
    }
    Recorder& r_;
    const bool on_;
};

// Whether what is done through the descriptor is recorded (a watched file or folder, or the marks).
bool recorded(int fd) {
    Recorder& r = recorder();
    return fd >= 0 && fd < maxFd && (r.fds[fd].on || (fd == STDOUT_FILENO && r.ready));
}

uint64_t inodeOf(const char* path) {
    struct stat st;
    return lstat(path, &st) == 0 ? uint64_t(st.st_ino) : 0;
}

// Opening with O_CREAT makes a file only when none was there: looked at before the real call.
template <class Call> int recordOpen(int dirfd, const char* path, int flags, Call call) {
    Recorder& r = recorder();
    std::string rel;
    const bool inside = r.relative(dirfd, path, rel);
    const Turn turn(r, inside);
    bool existed = true;
    if (inside && (flags & O_CREAT)) {
        struct stat st;
        existed = fstatat(dirfd, path, &st, 0) == 0;
    }
    struct stat before {};
    const bool truncating =
        inside && existed && (flags & O_TRUNC) && fstatat(dirfd, path, &before, 0) == 0 && before.st_size > 0;
    const int fd = call();
    if (fd < 0 || fd >= maxFd || !inside) return fd;
    r.watch(fd);
    const Watched& w = r.fds[fd];
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        r.put(Op::CreateUnnamed, w.ino, 0, rel, {}, nullptr, 0);
        return fd;
    }
    if (!existed) r.put(w.dir ? Op::MakeFolder : Op::Create, w.ino, 0, rel, {}, nullptr, 0);
    if (truncating) r.put(Op::Truncate, w.ino, 0, {}, {}, nullptr, 0);
    return fd;
}

mode_t modeArg(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

void recordWrite(int fd, int64_t offset, const void* data, ssize_t written) {
    Recorder& r = recorder();
    if (written <= 0 || fd < 0 || fd >= maxFd) return;
    if (fd == STDOUT_FILENO && r.ready) {
        Turn turn(r);
        r.put(Op::Mark, 0, 0, {}, {}, data, uint64_t(written));
        return;
    }
    if (!r.fds[fd].on || r.fds[fd].dir) return;
    Turn turn(r);
    r.put(Op::Write, r.fds[fd].ino, offset, {}, {}, data, uint64_t(written));
}

void recordSync(int fd) {
    Recorder& r = recorder();
    if (fd < 0 || fd >= maxFd || !r.fds[fd].on) return;
    Turn turn(r);
    r.put(r.fds[fd].dir ? Op::SyncFolder : Op::SyncFile, r.fds[fd].ino, 0, {}, {}, nullptr, 0);
}

void recordTruncate(int fd, int64_t length) {
    Recorder& r = recorder();
    if (fd < 0 || fd >= maxFd || !r.fds[fd].on) return;
    Turn turn(r);
    r.put(Op::Truncate, r.fds[fd].ino, length, {}, {}, nullptr, 0);
}

void recordPath(Op op, int dirfd, const char* path, uint64_t ino) {
    Recorder& r = recorder();
    std::string rel;
    if (!r.relative(dirfd, path, rel)) return;
    Turn turn(r);
    r.put(op, ino, 0, rel, {}, nullptr, 0);
}

void recordRename(int fromfd, const char* from, int tofd, const char* to) {
    Recorder& r = recorder();
    std::string a, b;
    const bool inA = r.relative(fromfd, from, a), inB = r.relative(tofd, to, b);
    if (!inA && !inB) return;
    Turn turn(r);
    // A move across the root's edge is not something the code under test does: recorded as unsupported.
    r.put(inA && inB ? Op::Rename : Op::Unsupported, 0, 0, a, b, nullptr, 0);
}

// True when the call must fail as a file system that cannot sync a folder would have it.
bool refused(int fd) {
    Recorder& r = recorder();
    if (!r.refuseFolderSync || fd < 0 || fd >= maxFd || !r.fds[fd].on || !r.fds[fd].dir) return false;
    errno = EINVAL;
    return true;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArg(flags, args);
    va_end(args);
    static auto call = real<int (*)(const char*, int, ...)>("open");
    return recordOpen(AT_FDCWD, path, flags, [&] { return call(path, flags, mode); });
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArg(flags, args);
    va_end(args);
    static auto call = real<int (*)(const char*, int, ...)>("open64");
    return recordOpen(AT_FDCWD, path, flags, [&] { return call(path, flags, mode); });
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArg(flags, args);
    va_end(args);
    static auto call = real<int (*)(int, const char*, int, ...)>("openat");
    return recordOpen(dirfd, path, flags, [&] { return call(dirfd, path, flags, mode); });
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArg(flags, args);
    va_end(args);
    static auto call = real<int (*)(int, const char*, int, ...)>("openat64");
    return recordOpen(dirfd, path, flags, [&] { return call(dirfd, path, flags, mode); });
}

int __open_2(const char* path, int flags) {
    static auto call = real<int (*)(const char*, int)>("__open_2");
    return recordOpen(AT_FDCWD, path, flags, [&] { return call(path, flags); });
}

int __open64_2(const char* path, int flags) {
    static auto call = real<int (*)(const char*, int)>("__open64_2");
    return recordOpen(AT_FDCWD, path, flags, [&] { return call(path, flags); });
}

int creat(const char* path, mode_t mode) {
    return open64(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

int creat64(const char* path, mode_t mode) {
    return open64(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

int close(int fd) {
    static auto call = real<int (*)(int)>("close");
    Recorder& r = recorder();
    if (fd >= 0 && fd < maxFd && fd != r.log) {
        Turn turn(r);
        r.fds[fd] = Watched{};
    }
    return call(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
    static auto call = real<ssize_t (*)(int, const void*, size_t)>("write");
    Recorder& r = recorder();
    const bool watched = fd >= 0 && fd < maxFd && r.fds[fd].on;
    const int64_t at = watched ? int64_t(lseek(fd, 0, SEEK_CUR)) : 0;
    const Turn turn(recorder(), recorded(fd));
    const ssize_t n = call(fd, data, size);
    recordWrite(fd, at, data, n);
    return n;
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static auto call = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const Turn turn(recorder(), recorded(fd));
    const ssize_t n = call(fd, data, size, offset);
    if (fd != STDOUT_FILENO) recordWrite(fd, offset, data, n);
    return n;
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    static auto call = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    const Turn turn(recorder(), recorded(fd));
    const ssize_t n = call(fd, data, size, offset);
    if (fd != STDOUT_FILENO) recordWrite(fd, offset, data, n);
    return n;
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    static auto call = real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    Recorder& r = recorder();
    const bool watched = fd >= 0 && fd < maxFd && r.fds[fd].on;
    const int64_t at = watched ? int64_t(lseek(fd, 0, SEEK_CUR)) : 0;
    const Turn turn(recorder(), recorded(fd));
    const ssize_t n = call(fd, iov, count);
    std::string joined;
    for (int i = 0; i < count && ssize_t(joined.size()) < n; ++i)
        joined.append(static_cast<const char*>(iov[i].iov_base), iov[i].iov_len);
    if (n > 0) recordWrite(fd, at, joined.data(), n);
    return n;
}

int ftruncate(int fd, off_t length) {
    static auto call = real<int (*)(int, off_t)>("ftruncate");
    const Turn turn(recorder(), recorded(fd));
    const int rc = call(fd, length);
    if (rc == 0) recordTruncate(fd, length);
    return rc;
}

int ftruncate64(int fd, off64_t length) {
    static auto call = real<int (*)(int, off64_t)>("ftruncate64");
    const Turn turn(recorder(), recorded(fd));
    const int rc = call(fd, length);
    if (rc == 0) recordTruncate(fd, length);
    return rc;
}

int fsync(int fd) {
    static auto call = real<int (*)(int)>("fsync");
    const Turn turn(recorder(), recorded(fd));
    if (refused(fd)) return -1;
    const int rc = call(fd);
    if (rc == 0) recordSync(fd);
    return rc;
}

int fdatasync(int fd) {
    static auto call = real<int (*)(int)>("fdatasync");
    const Turn turn(recorder(), recorded(fd));
    if (refused(fd)) return -1;
    const int rc = call(fd);
    if (rc == 0) recordSync(fd);
    return rc;
}

int mkdir(const char* path, mode_t mode) {
    static auto call = real<int (*)(const char*, mode_t)>("mkdir");
    const Turn turn(recorder());
    const int rc = call(path, mode);
    if (rc == 0) recordPath(Op::MakeFolder, AT_FDCWD, path, inodeOf(path));
    return rc;
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    static auto call = real<int (*)(int, const char*, mode_t)>("mkdirat");
    const Turn turn(recorder());
    const int rc = call(dirfd, path, mode);
    struct stat st;
    if (rc == 0 && fstatat(dirfd, path, &st, AT_SYMLINK_NOFOLLOW) == 0)
        recordPath(Op::MakeFolder, dirfd, path, uint64_t(st.st_ino));
    return rc;
}

int rmdir(const char* path) {
    static auto call = real<int (*)(const char*)>("rmdir");
    const Turn turn(recorder());
    const int rc = call(path);
    if (rc == 0) recordPath(Op::Remove, AT_FDCWD, path, 0);
    return rc;
}

int unlink(const char* path) {
    static auto call = real<int (*)(const char*)>("unlink");
    const Turn turn(recorder());
    const int rc = call(path);
    if (rc == 0) recordPath(Op::Remove, AT_FDCWD, path, 0);
    return rc;
}

int unlinkat(int dirfd, const char* path, int flags) {
    static auto call = real<int (*)(int, const char*, int)>("unlinkat");
    const Turn turn(recorder());
    const int rc = call(dirfd, path, flags);
    if (rc == 0) recordPath(Op::Remove, dirfd, path, 0);
    return rc;
}

int rename(const char* from, const char* to) {
    static auto call = real<int (*)(const char*, const char*)>("rename");
    const Turn turn(recorder());
    const int rc = call(from, to);
    if (rc == 0) recordRename(AT_FDCWD, from, AT_FDCWD, to);
    return rc;
}

int renameat(int fromfd, const char* from, int tofd, const char* to) {
    static auto call = real<int (*)(int, const char*, int, const char*)>("renameat");
    const Turn turn(recorder());
    const int rc = call(fromfd, from, tofd, to);
    if (rc == 0) recordRename(fromfd, from, tofd, to);
    return rc;
}

int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned flags) {
    static auto call = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    const Turn turn(recorder());
    const int rc = call(fromfd, from, tofd, to, flags);
    // An exchange of two names is not replayed: recorded as unsupported so the test says so.
    if (rc == 0 && (flags & 2u /* RENAME_EXCHANGE */))
        recordPath(Op::Unsupported, fromfd, from, 0);
    else if (rc == 0)
        recordRename(fromfd, from, tofd, to);
    return rc;
}

int link(const char* from, const char* to) {
    static auto call = real<int (*)(const char*, const char*)>("link");
    const Turn turn(recorder());
    const int rc = call(from, to);
    if (rc == 0) recordPath(Op::Link, AT_FDCWD, to, inodeOf(to));
    return rc;
}

int linkat(int fromfd, const char* from, int tofd, const char* to, int flags) {
    static auto call = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    const Turn turn(recorder());
    const int rc = call(fromfd, from, tofd, to, flags);
    struct stat st;
    if (rc == 0 && fstatat(tofd, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        recordPath(Op::Link, tofd, to, uint64_t(st.st_ino));
    return rc;
}

// Copies done by the kernel between descriptors carry no bytes through this library: named, so that the
// test refuses a record it cannot replay.
ssize_t sendfile(int out, int in, off_t* offset, size_t count) {
    static auto call = real<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
    const Turn turn(recorder(), recorded(out));
    const ssize_t n = call(out, in, offset, count);
    Recorder& r = recorder();
    if (n > 0 && out >= 0 && out < maxFd && r.fds[out].on) {
        Turn turn(r);
        r.put(Op::Unsupported, r.fds[out].ino, 0, "sendfile", {}, nullptr, 0);
    }
    return n;
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t count,
                        unsigned flags) {
    static auto call = real<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned)>("copy_file_range");
    const Turn turn(recorder(), recorded(out));
    const ssize_t n = call(in, inOffset, out, outOffset, count, flags);
    Recorder& r = recorder();
    if (n > 0 && out >= 0 && out < maxFd && r.fds[out].on) {
        Turn turn(r);
        r.put(Op::Unsupported, r.fds[out].ino, 0, "copy_file_range", {}, nullptr, 0);
    }
    return n;
}

} // extern "C"
