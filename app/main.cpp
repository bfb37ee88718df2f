// The program's entry: the Qt application with Qt's own texts in Russian, named by its desktop entry so that
// task bars show its name and icon, then the start-up over the fixed database folder.

#include "DatabaseFolder.h"
#include "Program.h"
#include "ProgramVersion.h"
#include "QtTranslation.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Asked from a terminal, also where no display is.
    if (argc == 2 && qstrcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", program::versionLine(QStringLiteral("vedomir")).toUtf8().constData());
        return 0;
    }
    QApplication qt(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.vornetal.vedomir"));
    ui::installQtTranslation();
    return program::run(program::databaseFolder());
}
