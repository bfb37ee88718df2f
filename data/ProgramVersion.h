#pragma once
// The program's version, set once in the build's project() and carried by the Debian package, the
// manual pages and the AppStream metadata alike; with it, the layout of the tables this build writes.

#include <QString>

namespace program {

QString version(); // "1.1.0"
// What `--version` prints: "vedomir 1.1.0, формат таблиц базы 2".
QString versionLine(const QString& command);

} // namespace program
