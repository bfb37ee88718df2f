#include "NetworkFolder.h"

#include <QDir>
#include <string>
#include <windows.h>

namespace os {

// A folder on a mapped network drive or named by a UNC path (\\server\share) is remote.
bool onNetworkFileSystem(const QString& folder) {
    const std::wstring path = QDir::toNativeSeparators(QDir(folder).absolutePath()).toStdWString();
    wchar_t root[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH)) return false;
    return GetDriveTypeW(root) == DRIVE_REMOTE;
}

} // namespace os
