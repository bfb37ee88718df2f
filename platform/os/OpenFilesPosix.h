#pragma once
// The descriptors this process opens on table files, kept per file (device and inode). Closing any
// descriptor of a file drops every lock of the POSIX kind the process holds on it, the storage engine's
// own among them: a descriptor of a file that is still in use here is therefore not closed at once but
// kept (and given to the next user of the file) until the last user of that file in the process lets go
// of it. POSIX systems only.

#include <QString>

namespace os::openfiles {

// A descriptor of `path` (flags as for open(2)), counted as one user of its file; -1 with errno set when
// it cannot be opened.
int open(const QString& path, int flags);
// Ends that use: drops the descriptor's own (open-file) locks, and closes it once no other user of the
// same file is left, with every descriptor of the file kept until then.
void close(int fd);

} // namespace os::openfiles
