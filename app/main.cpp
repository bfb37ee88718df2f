// The program's entry: the Qt application, then the start-up over the fixed database folder.

#include "DatabaseFolder.h"
#include "Program.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    return program::run(program::databaseFolder());
}
