#pragma once
// Whether a folder lies on a network file system (NFS, SMB/CIFS and their kin): there the engine's
// write-ahead log cannot be used, for it shares memory between the copies that only one computer's disk
// can give.

#include <QString>

namespace os {

// True where the system says the folder is on a file system of another computer; false on a local disk
// and when the system cannot tell.
bool onNetworkFileSystem(const QString& folder);

} // namespace os
