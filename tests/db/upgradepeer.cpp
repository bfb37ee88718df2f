// Upgrades a folder of the test layouts (UpgradeLayouts.h) to layout 2, saying "rebuilt FILE" after each
// table file and then waiting for a line on stdin before it goes on: the test kills it there.

#include "DbError.h"
#include "UpgradeLayouts.h"

#include <QCoreApplication>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        upgrade::run(app.arguments().at(1), layouts::second(), layouts::steps(), [](const QString& file) {
            std::cout << "rebuilt " << file.toStdString() << std::endl;
            std::string line;
            std::getline(std::cin, line);
        });
    } catch (const DbError& e) {
        std::cout << "error: " << e.message().toStdString() << std::endl;
        return 1;
    }
    std::cout << "done" << std::endl;
    return 0;
}
