// vedomir-base: makes the database folder of the program.
//   vedomir-base create [FOLDER]   eight empty tables in a new or empty folder
//   vedomir-base demo [FOLDER]     a new folder with a few dozen plausible records in every table
//   vedomir-base info [FOLDER]     what the folder holds

#include "BaseFolder.h"
#include "DbError.h"
#include "DemoData.h"
#include "TDM.h"
#include "Tables.h"
#ifdef VEDOMIR_WITH_IMPORT
#include "Import.h"
#endif

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTextStream>

namespace {

int usage(QTextStream& err) {
    err << "Использование:\n"
           "  vedomir-base create [ПАПКА]   создать пустую базу (по умолчанию "
        << QDir::toNativeSeparators(basefolder::defaultFolder())
        << ")\n"
           "  vedomir-base demo [ПАПКА]     создать базу с примером записей\n"
           "  vedomir-base info [ПАПКА]     показать, что в базе\n"
#ifdef VEDOMIR_WITH_IMPORT
           "  vedomir-base import СТАРАЯ_ПАПКА [ПАПКА]   перенести старые таблицы\n"
#endif
        ;
    return 2;
}

void info(const QString& folder, QTextStream& out) {
    TDM dm(folder);
    out << "База данных: " << QDir::toNativeSeparators(folder) << "\n";
    for (Table* t : {&dm.Table3, &dm.Table2, &dm.Table6, &dm.Table4, &dm.Table5, &dm.Table7, &dm.Table8})
        out << "  " << t->definition().fileName.leftJustified(8) << "  записей: " << t->recordCount() << "\n";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return usage(err);
    const QString command = args.takeFirst();
    try {
#ifdef VEDOMIR_WITH_IMPORT
        if (command == QLatin1String("import")) return importCommand(args, out, err);
#endif
        if (args.size() > 1) return usage(err);
        const QString folder = args.isEmpty() ? basefolder::defaultFolder() : args.first();
        if (command == QLatin1String("create")) {
            basefolder::create(folder);
            out << "Создана пустая база: " << QDir::toNativeSeparators(folder) << "\n";
        } else if (command == QLatin1String("demo")) {
            demodata::fill(folder, QDate::currentDate());
            out << "Создана база с примером записей: " << QDir::toNativeSeparators(folder) << "\n";
            info(folder, out);
        } else if (command == QLatin1String("info")) {
            info(folder, out);
        } else {
            return usage(err);
        }
    } catch (const DbError& e) {
        err << "vedomir-base: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
