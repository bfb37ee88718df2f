// A second process holding byte-range locks on one file, driven over stdin by the tests:
//   shared OFFSET | exclusive OFFSET  (answers "ok" or "refused") | unlock OFFSET (answers "ok")
// The file is the first argument; the locks end when the process ends or is killed.

#include "OsError.h"
#include "RangeLocks.h"

#include <QCoreApplication>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        RangeLocks locks(QCoreApplication::arguments().value(1));
        std::cout << "ok" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString command = QString::fromStdString(line).trimmed();
            const QString op = command.section(u' ', 0, 0);
            const qint64 offset = command.section(u' ', 1).toLongLong();
            bool done = true;
            if (op == "shared")
                done = locks.tryShared(offset);
            else if (op == "exclusive")
                done = locks.tryExclusive(offset);
            else if (op == "unlock")
                locks.unlock(offset);
            std::cout << (done ? "ok" : "refused") << std::endl;
        }
    } catch (const OsError& e) {
        std::cout << "error: " << e.message().toStdString() << std::endl;
        return 1;
    }
    return 0;
}
