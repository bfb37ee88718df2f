// vedomir-base: makes and looks after the database folder of the program.
//   vedomir-base create [FOLDER]   eight empty tables in a new or empty folder
//   vedomir-base demo [FOLDER]     a new folder with a few dozen plausible records in every table
//   vedomir-base info [FOLDER]     what the folder holds
//   vedomir-base import [--codepage N] OLD [FOLDER]   the office's old tables into a new folder
//   vedomir-base upgrade [FOLDER]  the tables of an earlier version brought to the current layout
//   vedomir-base check [FOLDER]    the integrity of every table and its agreement with the definitions
//   vedomir-base backup [FOLDER] DEST   a consistent copy of every table while the program works
//   vedomir-base copy FROM TO      the tables of the folder FROM to the server named by TO's server.conf
//   vedomir-base restore BACKUP [FOLDER]   a backup put back in place of the base's tables
//   vedomir-base who [FOLDER]      the copies working on the base now
//   vedomir-base --version         the version and the layout of the tables it writes

#include "BaseFolder.h"
#include "CopiesAtWork.h"
#include "Database.h"
#include "DatabaseFolder.h"
#include "DbError.h"
#include "DemoData.h"
#include "FolderCheck.h"
#include "LayoutSteps.h"
#include "Log.h"
#include "ProgramVersion.h"
#include "Table.h"
#include "Tables.h"
#include "Upgrade.h"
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
        << QDir::toNativeSeparators(program::databaseFolder())
        << ")\n"
           "  vedomir-base demo [ПАПКА]     создать базу с примером записей\n"
           "  vedomir-base info [ПАПКА]     показать, что в базе\n"
#ifdef VEDOMIR_WITH_IMPORT
           "  vedomir-base import [--codepage N] СТАРАЯ_ПАПКА [ПАПКА]\n"
           "                                перенести старые таблицы в новую базу\n"
#endif
           "  vedomir-base upgrade [ПАПКА]  обновить таблицы прежней версии программы\n"
           "  vedomir-base check [ПАПКА]    проверить целостность таблиц\n"
           "  vedomir-base backup [ПАПКА] КОПИЯ\n"
           "                                скопировать таблицы в папку КОПИЯ, не закрывая программу\n"
           "  vedomir-base copy ПАПКА СЕРВЕР\n"
           "                                перенести таблицы папки на сервер, указанный в server.conf папки "
           "СЕРВЕР\n"
           "  vedomir-base restore КОПИЯ [ПАПКА]\n"
           "                                вернуть таблицы базы из резервной копии КОПИЯ\n"
           "  vedomir-base who [ПАПКА]      показать, кто сейчас работает с базой\n"
           "  vedomir-base --version        показать версию программы и формат таблиц\n";
    return 2;
}

void info(const QString& folder, QTextStream& out) {
    Database db(folder, Database::Access::ReadOnly);
    out << "База данных: " << QDir::toNativeSeparators(folder) << "\n";
    for (const TableDef& def : tables::all()) {
        Table t(def.fileName, db, def);
        t.open();
        out << "  " << def.fileName.leftJustified(8) << "  записей: " << t.recordCount() << "\n";
    }
}

void upgradeFolder(const QString& folder, QTextStream& out) {
    const upgrade::Result result = upgrade::run(folder, tables::all(), tables::layoutSteps());
    out << "База данных: " << QDir::toNativeSeparators(folder) << "\n";
    if (result.restored) out << "  прерванное обновление отменено: таблицы возвращены из копии\n";
    for (const upgrade::TableResult& t : result.tables) {
        out << "  " << t.fileName.leftJustified(8) << "  ";
        if (!t.rebuilt && t.granted)
            out << "формат " << t.to << ", группе пользователей программы возвращены права на таблицу\n";
        else if (!t.rebuilt)
            out << "формат " << t.to << ", обновлять не нужно\n";
        else if (t.from == t.to)
            out << "формат " << t.to << ", поля и индексы приведены к описанию\n";
        else
            out << "формат " << t.from << " -> " << t.to << ", обновлена\n";
    }
    if (!result.closed.isEmpty()) out << "  " << result.closed << "\n";
}

// Exit code 0 when every table is sound, 1 otherwise: a table damaged, or of an earlier layout (which the
// upgrade brings up to date, so it is not called damaged).
int check(const QString& folder, QTextStream& out) {
    out << "Проверка базы данных: " << QDir::toNativeSeparators(folder) << "\n";
    QStringList damaged, older;
    for (const foldercheck::TableReport& t : foldercheck::run(folder, tables::all())) {
        out << "  " << t.fileName.leftJustified(8) << "  ";
        if (t.problems.isEmpty() && t.olderLayout > 0) {
            older << t.fileName;
            out << "формат прежней версии программы (версия формата " << t.olderLayout << ", нужна "
                << tables::layoutVersion() << "), записей: " << t.records << "\n";
            continue;
        }
        if (t.problems.isEmpty()) {
            out << "в порядке, записей: " << t.records << "\n";
            continue;
        }
        damaged << t.fileName;
        out << "НЕИСПРАВНА\n";
        for (const QString& p : t.problems)
            out << "      " << p << "\n";
        for (const QString& d : t.details)
            out << "        (" << d << ")\n";
    }
    if (!older.isEmpty())
        out << "База в формате прежней версии программы (" << older.join(QStringLiteral(", "))
            << "): обновите её командой «vedomir-base upgrade», затем проверьте снова\n";
    if (!damaged.isEmpty()) out << "Неисправны таблицы: " << damaged.join(QStringLiteral(", ")) << "\n";
    if (damaged.isEmpty() && older.isEmpty()) {
        out << "Ошибок не найдено.\n";
        return 0;
    }
    return 1;
}

void backup(const QString& folder, const QString& destination, QTextStream& out) {
    const QList<basefolder::Copied> copied = basefolder::backup(folder, destination);
    out << "Копия базы " << QDir::toNativeSeparators(folder) << " сделана в "
        << QDir::toNativeSeparators(destination) << "\n";
    for (const basefolder::Copied& t : copied)
        out << "  " << t.fileName.leftJustified(8) << "  записей: " << t.records << "\n";
}

void restore(const QString& backup, const QString& folder, QTextStream& out) {
    const QList<basefolder::Copied> copied = basefolder::restore(backup, folder);
    out << "База " << QDir::toNativeSeparators(folder) << " восстановлена из резервной копии "
        << QDir::toNativeSeparators(backup) << "\n";
    for (const basefolder::Copied& t : copied)
        out << "  " << t.fileName.leftJustified(8) << "  записей: " << t.records << "\n";
}

void who(const QString& folder, QTextStream& out) {
    bool known = true;
    const QList<CopyAtWork> copies = copiesatwork::of(folder, &known);
    out << "База данных: " << QDir::toNativeSeparators(folder) << "\n";
    if (!known)
        out << "  кто работает с базой, узнать нельзя: нет права на запись в папку базы, без которого список "
               "работающих копий не прочесть\n";
    else if (copies.isEmpty())
        out << "  с базой сейчас не работает ни одна копия программы\n";
    else
        out << copiesatwork::lines(copies, QStringLiteral("  ")) << "\n";
}

void copyToServer(const QString& from, const QString& to, QTextStream& out) {
    const QList<basefolder::Copied> copied = basefolder::copyToServer(from, to);
    out << "Таблицы базы " << QDir::toNativeSeparators(from) << " перенесены на сервер базы "
        << QDir::toNativeSeparators(to) << "\n";
    for (const basefolder::Copied& t : copied) {
        out << "  " << t.fileName.leftJustified(8) << "  записей: " << t.records << "\n";
        for (const QString& change : t.changed)
            out << "    " << change << "\n";
    }
}

} // namespace

namespace {
int run(QStringList args, QTextStream& out, QTextStream& err);
} // namespace

// Every command and how it ended go to the administrator's log (the tool's own output already tells the
// terminal).
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    applog::setEcho(false);
    const QString said = QStringLiteral("vedomir-base ") + args.join(u' ');
    try {
        const int code = run(args, out, err);
        applog::write(said +
                      (code == 0 ? QStringLiteral(": выполнено") : QStringLiteral(": код %1").arg(code)));
        return code;
    } catch (const DbError& e) {
        applog::write(said + QStringLiteral(": ") + e.message());
        err << "vedomir-base: " << e.message() << "\n";
        return 1;
    }
}

namespace {

int run(QStringList args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty()) return usage(err);
    const QString command = args.takeFirst();
    {
#ifdef VEDOMIR_WITH_IMPORT
        if (command == QLatin1String("import")) return importCommand(args, out, err);
#endif
        if (command == QLatin1String("backup")) {
            if (args.isEmpty() || args.size() > 2) return usage(err);
            backup(args.size() == 2 ? args.first() : program::databaseFolder(), args.last(), out);
            return 0;
        }
        if (command == QLatin1String("--version")) {
            if (!args.isEmpty()) return usage(err);
            out << program::versionLine(QStringLiteral("vedomir-base")) << "\n";
            return 0;
        }
        if (command == QLatin1String("restore")) {
            if (args.isEmpty() || args.size() > 2) return usage(err);
            restore(args.first(), args.size() == 2 ? args.last() : program::databaseFolder(), out);
            return 0;
        }
        if (command == QLatin1String("copy")) {
            if (args.size() != 2) return usage(err);
            copyToServer(args.first(), args.last(), out);
            return 0;
        }
        if (args.size() > 1) return usage(err);
        const QString folder = args.isEmpty() ? program::databaseFolder() : args.first();
        if (command == QLatin1String("create")) {
            basefolder::create(folder);
            out << "Создана пустая база: " << QDir::toNativeSeparators(folder) << "\n";
        } else if (command == QLatin1String("demo")) {
            demodata::fill(folder, QDate::currentDate());
            out << "Создана база с примером записей: " << QDir::toNativeSeparators(folder) << "\n";
            info(folder, out);
        } else if (command == QLatin1String("info")) {
            info(folder, out);
        } else if (command == QLatin1String("upgrade")) {
            upgradeFolder(folder, out);
        } else if (command == QLatin1String("check")) {
            return check(folder, out);
        } else if (command == QLatin1String("who")) {
            who(folder, out);
        } else {
            return usage(err);
        }
    }
    return 0;
}

} // namespace
