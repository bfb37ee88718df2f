// The program's entry: the Qt application with Qt's own texts in Russian, named by its desktop entry so that
// task bars show its name and icon, then the start-up over the fixed database folder.

#include "DatabaseFolder.h"
#include "Program.h"
#include "QtTranslation.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.vornetal.vedomir"));
    ui::installQtTranslation();
    return program::run(program::databaseFolder());
}
