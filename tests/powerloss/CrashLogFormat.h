#pragma once
// The layout of the power-loss record, shared by the preload library that writes it (FileRecorder.cpp)
// and the test that replays it (CrashLog.h). Each entry: a Header, then pathA bytes, pathB bytes and
// `size` bytes of data. Paths are relative to the watched folder ("" is the folder itself).

#include <cstdint>

namespace crashlog {

enum class Op : uint32_t {
    Create = 1,    // pathA: a new file, inode ino
    MakeFolder,    // pathA: a new folder, inode ino
    CreateUnnamed, // a file of no name yet (O_TMPFILE) in the folder pathA, inode ino
    Link,          // pathA: a new name of the inode ino
    Write,         // data written into inode ino at offset
    Truncate,      // inode ino cut or extended to `offset` bytes
    SyncFile,      // inode ino's data on the disk
    SyncFolder,    // the entries of folder inode ino on the disk
    Rename,        // pathA renamed to pathB
    Remove,        // pathA unlinked (a file) or removed (an empty folder)
    Mark,          // data written to the process's standard output
    Unsupported,   // something the replay cannot model (pathA names it)
};

struct Header {
    uint32_t op;
    uint32_t pid;
    uint64_t ino;
    int64_t offset;
    uint64_t size;
    uint32_t pathA;
    uint32_t pathB;
};

} // namespace crashlog
