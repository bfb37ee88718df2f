#include "FileNames.h"

#include <QDir>

namespace paradox {

QString findFileNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // Found by the folder's own listing, so that the name is the file's own spelling: a file system that
    // ignores case (Windows) opens the file by any spelling of its name.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (entries.contains(name)) return dir.filePath(name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

} // namespace paradox
