#include "FileStart.h"

#include <QFile>

namespace os {

// Closing a handle on Windows drops only the locks taken through that handle.
FileStart readFileStart(const QString& path, qint64 maxBytes) {
    FileStart start;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return start;
    start.opened = true;
    start.size = f.size();
    start.head = f.read(maxBytes);
    return start;
}

} // namespace os
