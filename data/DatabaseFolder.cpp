#include "DatabaseFolder.h"

#include <QDir>

namespace program {

QString databaseFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("c:/Tavrix/base");
#else
    return QDir::homePath() + QStringLiteral("/Tavrix/base");
#endif
}

} // namespace program
