#pragma once
// The file libpq reads the clerk's password from, as the messages name it: ~/.pgpass on Linux, which libpq
// reads only while it is closed to other users (mode 0600), and %APPDATA%\postgresql\pgpass.conf on
// Windows, whose rights are those of the user's own folder.

#include <QString>

namespace pg::passwordfile {

// `path` is the file libpq looked for (its option "passfile"); empty: this system's own file.
QString shown(const QString& path = {});
// The mode libpq asks of the file ("0600"); empty on Windows, where it asks none.
QString mode();

} // namespace pg::passwordfile
