#pragma once
// The first bytes of a file and its size, read without disturbing the locks that this process holds on
// the file through other handles (on POSIX systems closing any descriptor of a file drops them all).

#include <QByteArray>
#include <QString>

namespace os {

struct FileStart {
    bool opened = false; // false when the file cannot be read
    qint64 size = 0;
    QByteArray head; // at most the bytes asked for
};

FileStart readFileStart(const QString& path, qint64 maxBytes);

} // namespace os
