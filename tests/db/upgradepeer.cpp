// A second process on table files of the tests, driven by its arguments:
//   upgrade FOLDER  upgrades a folder of the test layouts (UpgradeLayouts.h) to layout 2, saying
//                   "rebuilt FILE" after each table file and waiting for a line on stdin before it goes
//                   on: the test kills it there;
//   restore BACKUP FOLDER   restores the backup into the folder of the program's tables, saying
//                   "restored FILE" after each table and waiting for a line on stdin before it goes on;
//   hold FILE       holds the engine's exclusive lock on a table file, as a copy in the middle of
//                   writing does, saying "held", until stdin closes.

#include "BaseFolder.h"
#include "DbError.h"
#include "UpgradeLayouts.h"

#include <QCoreApplication>
#include <iostream>
#include <sqlite3.h>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString command = app.arguments().at(1), target = app.arguments().at(2);
    std::string line;
    if (command == "hold") {
        sqlite3* db = nullptr;
        sqlite3_open(target.toUtf8().constData(), &db);
        // Exclusive locking: the engine's lock on the file itself, which keeps even a file with a log
        // from being read (a file in rollback mode is held so by any save).
        const int rc =
            sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        std::cout << (rc == SQLITE_OK ? "held" : "error") << std::endl;
        while (std::getline(std::cin, line)) {
        }
        sqlite3_close(db);
        return 0;
    }
    // Each table done is said with `word` and waits for a line before the work goes on.
    const auto stepwise = [&line](const char* word) {
        return [&line, word](const QString& file) {
            std::cout << word << ' ' << file.toStdString() << std::endl;
            std::getline(std::cin, line);
        };
    };
    try {
        if (command == "restore")
            basefolder::restore(target, app.arguments().at(3), stepwise("restored"));
        else
            upgrade::run(target, layouts::second(), layouts::steps(), stepwise("rebuilt"));
    } catch (const DbError& e) {
        std::cout << "error: " << e.message().toStdString() << std::endl;
        return 1;
    }
    std::cout << "done" << std::endl;
    return 0;
}
