#pragma once
// The file-system steps whose meaning differs between systems: syncing a file or a folder to the disk,
// replacing a file or folder by a rename, the effective user's rights, and the permissions a new folder
// gets. Each returns an empty text on success and the system's reason otherwise, so that the caller words
// the message for the clerk.

#include <QString>

namespace os {

// The file's data and size are on the disk when this returns.
QString syncFile(const QString& path);
// The folder's entries (files made, renamed or removed in it) are on the disk when this returns.
QString syncFolder(const QString& path);
// Renames `from` to `to` in one step, replacing a file `to`; a folder `to` must not exist.
QString replaceFile(const QString& from, const QString& to);
// replaceFile, then syncs the folder of `to` (and that of `from` where it differs), so that the rename
// survives a power cut once this returns.
QString renameDurably(const QString& from, const QString& to);

enum class Right { Read, Write, Enter };
// Whether the effective user may read, write, or (for a folder) list and enter `path`, as the system will
// judge each open; a read-only file system counts as no right to write.
bool hasRight(const QString& path, Right right);

// Gives a folder the permissions any new folder of the user gets (a temporary folder is made for its
// maker alone; a database folder must be open to whom the user's new folders are).
QString giveNewFolderPermissions(const QString& folder);

} // namespace os
