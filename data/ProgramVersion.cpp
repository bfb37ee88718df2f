#include "ProgramVersion.h"

#include "LayoutSteps.h"

namespace program {

QString version() {
    return QStringLiteral(VEDOMIR_VERSION);
}

QString versionLine(const QString& command) {
    return QStringLiteral("%1 %2, формат таблиц базы %3")
        .arg(command, version())
        .arg(tables::layoutVersion());
}

} // namespace program
