/*
 * Builds the durable rename from the per-system replaceFile and syncFolder, stopping at the first
 * error.
 */
#include "FileSystem.h"

#include <QFileInfo>

namespace os {

namespace {

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

} // namespace

QString renameDurably(const QString& from, const QString& to) {
    if (QString error = replaceFile(from, to); !error.isEmpty()) return error;
    // An error from here on comes after the rename has already happened.
    if (QString error = syncFolder(folderOf(to)); !error.isEmpty()) return error;
    if (folderOf(from) != folderOf(to)) return syncFolder(folderOf(from));
    return {};
}

} // namespace os
