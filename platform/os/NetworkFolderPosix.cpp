#include "NetworkFolder.h"

#include <QFile>
#include <sys/vfs.h>

namespace os {
namespace {

// The kinds of file system whose files live on another computer, as statfs(2) names them (f_type).
constexpr unsigned long networkKinds[] = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x564C,     // NCP
    0x5346414F, // AFS
    0x6B414653, // kAFS
    0x73757245, // Coda
    0x01021997, // 9P
    0x00C36400, // Ceph
    0x0BD00BD0, // Lustre
    0x01161970, // GFS2
    0x7461636F, // OCFS2
    0x65735546, // FUSE: sshfs and other remote mounts among them, so the cautious choice
};

} // namespace

bool onNetworkFileSystem(const QString& folder) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0) return false;
    for (unsigned long kind : networkKinds)
        if ((static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL) == kind) return true;
    return false;
}

} // namespace os
