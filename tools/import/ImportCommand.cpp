#include "Import.h"

#include "DatabaseFolder.h"
#include "DbError.h"
#include "ParadoxError.h"
#include "ProgressBar.h"

#include <QDir>
#include <QTextStream>

namespace {

int usage(QTextStream& err) {
    err << "Использование: vedomir-base import [--codepage N] СТАРАЯ_ПАПКА [НОВАЯ_ПАПКА]\n"
           "  переносит таблицы J3, J2, J1, Icx, Isp, Rez, Tip, Org из старой папки в новую базу\n"
           "  (по умолчанию "
        << QDir::toNativeSeparators(program::databaseFolder())
        << ");\n"
           "  --codepage N  кодовая страница старых таблиц (866, 1251, 1252, 437), если заголовки "
           "ошибаются\n";
    return 2;
}

} // namespace

int importCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    import::Options options;
    QStringList folders;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--codepage") && i + 1 < args.size()) {
            bool ok = false;
            options.codePage = args[++i].toInt(&ok);
            if (!ok) return usage(err);
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return usage(err);
        } else {
            folders << args[i];
        }
    }
    if (folders.isEmpty() || folders.size() > 2) return usage(err);
    options.from = folders[0];
    options.to = folders.size() > 1 ? folders[1] : program::databaseFolder();

    import::ProgressBar bar(err);
    try {
        const auto reports =
            import::importBase(options, [&](qint64 done, qint64 total) { bar.update(done, total); });
        bar.finish();
        out << "Создана база: " << QDir::toNativeSeparators(QDir(options.to).absolutePath()) << "\n";
        import::printSummary(reports, out);
        return int(import::completeness(reports));
    } catch (const DbError& e) {
        bar.finish();
        err << "vedomir-base import: " << e.message() << "\n";
    } catch (const paradox::ParadoxError& e) {
        bar.finish();
        err << "vedomir-base import: " << e.message() << "\n";
    }
    err << "Новая база не создана, папка «" << QDir::toNativeSeparators(options.to) << "» не изменена.\n";
    return 1;
}
