#include "RangeLocks.h"

#include "OsError.h"

#include <QDir>
#include <windows.h>

// Windows does not replace one lock of a handle by the next, as the other systems do: it stacks them.
// An exclusive lock is refused while any shared lock covers the byte, this handle's own included; a
// second lock of a kind already held is refused (exclusive) or counted (shared) and then needs an unlock
// of its own; and of an exclusive and a shared lock on one byte, an unlock drops the exclusive one first.
// So this object remembers the one lock it holds on each byte and turns every request into the steps that
// leave exactly the lock asked for.

namespace {

HANDLE handleOf(void* h) {
    return static_cast<HANDLE>(h);
}

OVERLAPPED at(qint64 offset) {
    OVERLAPPED o{};
    o.Offset = DWORD(quint64(offset) & 0xFFFFFFFFu);
    o.OffsetHigh = DWORD(quint64(offset) >> 32);
    return o;
}

bool lockByte(void* h, qint64 offset, bool exclusive) {
    OVERLAPPED o = at(offset);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return ::LockFileEx(handleOf(h), flags, 0, 1, 0, &o) != 0;
}

void unlockByte(void* h, qint64 offset) {
    OVERLAPPED o = at(offset);
    ::UnlockFileEx(handleOf(h), 0, 1, 0, &o);
}

} // namespace

RangeLocks::RangeLocks(const QString& path) {
    // Shared access of every kind: the storage engine and the other copies open the same file, and a
    // folder tool may rename it while this handle is open.
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE h =
        ::CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw OsError(QStringLiteral("Нет доступа к файлу таблицы «%1»: %2")
                          .arg(native, qt_error_string(int(::GetLastError()))));
    handle_ = h;
}

RangeLocks::~RangeLocks() {
    // Closing the handle drops its locks; the system does the same for a process that is killed.
    ::CloseHandle(handleOf(handle_));
}

bool RangeLocks::tryShared(qint64 offset) {
    const auto held = held_.constFind(offset);
    if (held == held_.cend()) {
        if (!lockByte(handle_, offset, false)) return false;
        held_.insert(offset, Held::Shared);
        return true;
    }
    if (*held == Held::Shared) return true;
    // From exclusive to shared without a moment of no lock: the shared lock stacks on the exclusive one,
    // and the unlock then drops the exclusive one.
    if (!lockByte(handle_, offset, false)) return false;
    unlockByte(handle_, offset);
    held_.insert(offset, Held::Shared);
    return true;
}

bool RangeLocks::tryExclusive(qint64 offset) {
    const auto held = held_.constFind(offset);
    if (held == held_.cend()) {
        if (!lockByte(handle_, offset, true)) return false;
        held_.insert(offset, Held::Exclusive);
        return true;
    }
    if (*held == Held::Exclusive) return true;
    // From shared to exclusive the shared lock has to go first. Between the two steps another holder may
    // take the byte; when the exclusive lock is refused the shared one is asked for again, and only if
    // that too is refused (a holder took it exclusively in that moment) does this object hold nothing.
    unlockByte(handle_, offset);
    held_.remove(offset);
    if (lockByte(handle_, offset, true)) {
        held_.insert(offset, Held::Exclusive);
        return true;
    }
    if (lockByte(handle_, offset, false)) held_.insert(offset, Held::Shared);
    return false;
}

void RangeLocks::unlock(qint64 offset) {
    if (held_.remove(offset) > 0) unlockByte(handle_, offset);
}
