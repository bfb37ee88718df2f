/*
 * Turns the path of libpq's password file into the form the messages print, and gives the mode
 * they ask for, each by the platform's own rules.
 */
#include "PasswordFile.h"

#include <QDir>

namespace pg::passwordfile {

QString shown(const QString& path) {
#ifdef Q_OS_WIN
    if (!path.isEmpty()) return QDir::toNativeSeparators(path);
    const QString appData = qEnvironmentVariable("APPDATA");
    return QDir::toNativeSeparators((appData.isEmpty() ? QStringLiteral("%APPDATA%") : appData) +
                                    QStringLiteral("/postgresql/pgpass.conf"));
#else
    if (path.isEmpty()) return QStringLiteral("~/.pgpass");
    const QString home = QDir::homePath();
    // The slash in the comparison keeps /home/annex/f from being shortened under the home
    // /home/ann.
    return path.startsWith(home + u'/') ? u'~' + path.mid(home.size()) : path;
#endif
}

QString mode() {
#ifdef Q_OS_WIN
    return {};
#else
    return QStringLiteral("0600");
#endif
}

} // namespace pg::passwordfile
