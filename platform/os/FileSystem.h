#pragma once
// The file-system steps whose meaning differs between systems: syncing a file or a folder to the disk,
// replacing a file or folder by a rename, the effective user's rights, and the permissions a new folder
// gets. Each returns an empty text on success and the system's reason otherwise, so that the caller words
// the message for the clerk.

#include <QString>

class QFileDevice;

namespace os {

// The file's data and size are on the disk when this returns.
QString syncFile(const QString& path);
// The folder's entries (files made, renamed or removed in it) are on the disk when this returns.
QString syncFolder(const QString& path);
// Renames `from` to `to` in one step, replacing a file `to`; a folder `to` must not exist.
QString replaceFile(const QString& from, const QString& to);
// Whether replaceFile replaces a file that a handle holds open. POSIX renames over it and leaves the
// handles on the old file; Windows refuses while any handle has it open, the caller's own included.
#ifdef Q_OS_WIN
inline constexpr bool replacesOpenFiles = false;
#else
inline constexpr bool replacesOpenFiles = true;
#endif
// replaceFile, then syncs the folder of `to` (and that of `from` where it differs), so that the rename
// survives a power cut once this returns.
QString renameDurably(const QString& from, const QString& to);

// Whether the last write of `file` failed for want of room on its disk (or in the user's quota). Qt tells
// that by its own error kind on POSIX; on Windows only by the system's words.
bool outOfRoom(const QFileDevice& file);

enum class Right { Read, Write, Enter };
// Whether the effective user may read, write, or (for a folder) list and enter `path`, as the system will
// judge each open; a read-only file system counts as no right to write.
bool hasRight(const QString& path, Right right);

// Gives a folder the permissions any new folder of the user gets (a temporary folder is made for its
// maker alone; a database folder must be open to whom the user's new folders are).
QString giveNewFolderPermissions(const QString& folder);

} // namespace os
