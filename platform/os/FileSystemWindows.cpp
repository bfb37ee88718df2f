#include "FileSystem.h"

#include <QDir>
#include <QFileDevice>
#include <QUuid>
#include <aclapi.h>
#include <windows.h>

namespace os {

namespace {

QString reason() {
    return qt_error_string(int(::GetLastError()));
}

std::wstring native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// A handle that closes itself.
class Handle {
public:
    explicit Handle(HANDLE h)
        : h_(h) {}
    ~Handle() {
        if (valid()) ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens a file, or a folder (which Windows opens only with backup semantics), for the access asked.
Handle open(const QString& path, DWORD access, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    return Handle(
        ::CreateFileW(native(path).c_str(), access, shareAll, nullptr, OPEN_EXISTING, flags, nullptr));
}

// The system's error code, or 0 once the file's buffers are on the disk.
DWORD flush(const QString& path, DWORD flags) {
    // Windows flushes a file only through a handle that may write it.
    const Handle h = open(path, GENERIC_READ | GENERIC_WRITE, flags);
    if (!h.valid()) return ::GetLastError();
    return ::FlushFileBuffers(h.get()) ? 0 : ::GetLastError();
}

QString text(DWORD code) {
    return code == 0 ? QString() : qt_error_string(int(code));
}

bool isFolder(const QString& path) {
    const DWORD attributes = ::GetFileAttributesW(native(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether a file may be made in the folder: Windows judges that by the folder's list of rights, the
// user's groups and privileges and the volume's state together, so the program asks by doing it, with a
// file that is gone when its handle closes.
bool mayWriteIn(const QString& folder) {
    const QString probe = QDir(folder).filePath(
        QStringLiteral(".vedomir-probe-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const Handle h(::CreateFileW(native(probe).c_str(), GENERIC_WRITE, shareAll, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                 nullptr));
    return h.valid();
}

} // namespace

QString syncFile(const QString& path) {
    return text(flush(path, FILE_ATTRIBUTE_NORMAL));
}

QString syncFolder(const QString& path) {
    // NTFS writes a folder's entries through its journal, and flushing the folder's handle puts them on
    // the disk. File systems that cannot flush a folder (FAT, some shares) refuse with "access denied" or
    // "invalid function"; there the renames made with write-through (replaceFile) are already on the disk
    // when they return, and nothing more can be asked of the system.
    const DWORD code = flush(path, FILE_FLAG_BACKUP_SEMANTICS);
    if (code == ERROR_ACCESS_DENIED || code == ERROR_INVALID_FUNCTION || code == ERROR_INVALID_PARAMETER)
        return {};
    return text(code);
}

QString replaceFile(const QString& from, const QString& to) {
    // Write-through: the rename is on the disk when the call returns.
    return ::MoveFileExW(native(from).c_str(), native(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? QString()
               : reason();
}

bool outOfRoom(const QFileDevice& file) {
    // Qt gives every failed write on Windows the kind WriteError and the system's text of its code.
    if (file.error() == QFileDevice::ResourceError) return true;
    if (file.error() != QFileDevice::WriteError) return false;
    const QString said = file.errorString();
    return said == qt_error_string(ERROR_DISK_FULL) || said == qt_error_string(ERROR_HANDLE_DISK_FULL) ||
           said == qt_error_string(ERROR_NOT_ENOUGH_QUOTA);
}

bool hasRight(const QString& path, Right right) {
    // Asked by opening, as every later open will be judged.
    const bool folder = isFolder(path);
    if (right == Right::Write && folder) return mayWriteIn(path);
    const DWORD access = right == Right::Write   ? GENERIC_WRITE
                         : right == Right::Enter ? FILE_LIST_DIRECTORY | FILE_TRAVERSE
                                                 : (folder ? FILE_LIST_DIRECTORY : GENERIC_READ);
    return open(path, access, folder ? FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL).valid();
}

QString giveNewFolderPermissions(const QString& folder) {
    // A new folder has no rights of its own: it inherits those of the folder it is made in. A folder built
    // elsewhere and moved keeps what it inherited there, so its list is emptied and opened to inheritance
    // from where it now is (as "icacls /reset" does); the system passes the result on to what it holds.
    ACL empty;
    if (!::InitializeAcl(&empty, sizeof empty, ACL_REVISION)) return reason();
    std::wstring name = native(folder);
    const DWORD result = ::SetNamedSecurityInfoW(
        name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
        nullptr, nullptr, &empty, nullptr);
    return text(result);
}

} // namespace os
