#include "Import.h"

#include "BaseFolder.h"
#include "Database.h"
#include "DbError.h"
#include "FileNames.h"
#include "ParadoxTable.h"
#include "PgConnection.h"
#include "PgSchema.h"
#include "ServerConf.h"
#include "TableFile.h"
#include "TableImport.h"
#include "Tables.h"
#include "TextCheck.h"
#include "WholeFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace import {
namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The tables of ours the folder already holds: its table files, or the tables on the server its
// server.conf names.
QStringList tablesIn(const QString& folder) {
    if (const auto conf = pg::readServerConf(folder)) {
        pg::Connection server(*conf);
        return pg::schema::existing(server, tables::all());
    }
    QStringList found;
    for (const TableDef& t : tables::all()) {
        const QString path = paradox::findFileNoCase(folder, t.fileName);
        if (!path.isEmpty()) found << QFileInfo(path).fileName();
    }
    return found;
}

// A target that already holds a base is never written into; the administrator picks another or moves
// the old one aside.
QString occupied(const QString& target, const QStringList& present) {
    const QString tables = present.join(QStringLiteral(", "));
    if (pg::readServerConf(target))
        return QStringLiteral("На сервере базы данных папки «%1» уже есть таблицы базы (%2); импорт не "
                              "выполнен, сервер не изменён: укажите в server.conf другую, пустую базу "
                              "данных сервера или перенесите старые таблицы в другую папку")
            .arg(shown(target), tables);
    return QStringLiteral("В папке «%1» уже есть таблицы базы (%2); импорт не выполнен, папка не изменена: "
                          "укажите другую, новую папку или переименуйте прежнюю папку базы, чтобы "
                          "освободить место")
        .arg(shown(target), tables);
}

// An old folder must hold at least one of the office's old tables (a file under a table's name that is
// not one of this program's tables); a folder of anything else is named with what it holds, so that the
// administrator sees the mistake.
void refuseWithoutOldTables(const QString& from) {
    QStringList names, ours;
    for (const TableDef& t : tables::all()) {
        names << QFileInfo(t.fileName).completeBaseName();
        const QString path = paradox::findFileNoCase(from, t.fileName);
        if (path.isEmpty()) continue;
        // Anything else under the name is for the table reader to judge.
        if (tablefile::inspect(path, t.fileName) != tablefile::Kind::Ours) return;
        ours << QFileInfo(path).fileName();
    }
    if (!ours.isEmpty())
        throw DbError(QStringLiteral("В папке «%1» таблицы этой программы (%2), а не старые таблицы Paradox: "
                                     "такую папку переносить не нужно, программа открывает её как есть")
                          .arg(shown(from), ours.join(QStringLiteral(", "))));
    constexpr int shownEntries = 10;
    const QStringList entries =
        QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    QString found = entries.isEmpty()
                        ? QStringLiteral("папка пуста")
                        : QStringLiteral("в ней: ") + entries.mid(0, shownEntries).join(QStringLiteral(", "));
    if (entries.size() > shownEntries)
        found += QStringLiteral(" и ещё %1").arg(entries.size() - shownEntries);
    throw DbError(QStringLiteral("В папке «%1» нет ни одной таблицы прежней программы (%2 с расширением .DB, "
                                 "таблицы Paradox): %3; укажите папку, где лежат старые таблицы")
                      .arg(shown(from), names.join(QStringLiteral(", ")), found));
}

} // namespace

QList<TableReport> importBase(const Options& options, const Progress& progress) {
    const QString from = QDir::cleanPath(QFileInfo(options.from).absoluteFilePath());
    const QString target = QDir::cleanPath(QFileInfo(options.to).absoluteFilePath());
    if (!QFileInfo(from).isDir())
        throw DbError(QStringLiteral("Папка старых таблиц «%1» не найдена").arg(shown(from)));
    if (QFileInfo::exists(target) && !QFileInfo(target).isDir())
        throw DbError(QStringLiteral("«%1» — не папка").arg(shown(target)));
    wholefolder::finishMove(target);
    if (const QStringList present = tablesIn(target); QFileInfo(target).isDir() && !present.isEmpty())
        throw DbError(occupied(target, present));
    refuseWithoutOldTables(from);

    // Every old table is opened, its header and block chain checked, before anything is written.
    paradox::ReadOptions read;
    read.codePage = options.codePage;
    read.fallbackCodePage = 866;
    const QList<TableDef> defs = tables::all();
    std::vector<std::unique_ptr<paradox::ParadoxTable>> sources;
    std::vector<paradox::ParadoxTable*> opened;
    QList<TableReport> reports;
    qint64 total = 0;
    for (const TableDef& def : defs) {
        TableReport report;
        report.fileName = def.fileName;
        const QString path = paradox::findFileNoCase(from, def.fileName);
        if (path.isEmpty()) {
            sources.push_back(nullptr);
        } else {
            report.sourceName = QFileInfo(path).fileName();
            sources.push_back(std::make_unique<paradox::ParadoxTable>(path, read));
            const paradox::ParadoxTable& source = *sources.back();
            report.counted = source.recordCount();
            report.cut = source.isCut();
            report.countDiffers = source.countDiffers();
            if (source.isMemoCut()) {
                report.memoName = source.memoFileName();
                report.memoSize = source.memoSize();
            }
            total += source.recordsInFile();
        }
        opened.push_back(sources.back().get());
        reports << report;
    }
    settleCodePages(opened, options.codePage, reports);

    const auto made = wholefolder::beside(target, QStringLiteral("import"));
    QTemporaryDir& built = *made;

    qint64 done = 0;
    if (progress) progress(0, total);
    const auto tick = [&] {
        ++done;
        if (progress) progress(done, total);
    };
    for (int i = 0; i < defs.size(); ++i) {
        Database::createTableFile(built.path(), defs[i]);
        if (sources[size_t(i)]) importTable(defs[i], *sources[size_t(i)], built.path(), reports[i], tick);
    }
    sources.clear();

    // The target may have been filled by someone else while we worked.
    if (const QStringList present = tablesIn(target); QFileInfo(target).isDir() && !present.isEmpty())
        throw DbError(occupied(target, present));
    // Onto a server in one transaction, which it takes whole or not at all; into a folder by renaming.
    if (pg::readServerConf(target))
        basefolder::copyToServer(built.path(), target);
    else
        wholefolder::moveIntoPlace(built.path(), target);
    if (!QFileInfo::exists(built.path())) built.setAutoRemove(false);
    return reports;
}

Completeness completeness(const QList<TableReport>& reports) {
    Completeness result = Completeness::Whole;
    for (const TableReport& r : reports) {
        if (!r.refused.isEmpty() || !r.blanked.isEmpty() || !r.memoLosses.isEmpty() || r.read < r.counted)
            return Completeness::LeftOut;
        if (r.cut || r.countDiffers || !r.memoName.isEmpty() || !r.textWarning.isEmpty() ||
            !r.changed.isEmpty())
            result = Completeness::Remarks;
    }
    return result;
}

void printSummary(const QList<TableReport>& reports, QTextStream& out) {
    out << QStringLiteral("Таблица").leftJustified(9) << QStringLiteral("Старый файл").leftJustified(14)
        << QStringLiteral("Прочитано").rightJustified(11) << QStringLiteral("Перенесено").rightJustified(12)
        << QStringLiteral("Отказано").rightJustified(10) << "\n";
    for (const TableReport& r : reports)
        out << r.fileName.leftJustified(9)
            << (r.sourceName.isEmpty() ? QStringLiteral("(нет)") : r.sourceName).leftJustified(14)
            << QString::number(r.read).rightJustified(11) << QString::number(r.imported).rightJustified(12)
            << QString::number(r.refused.size()).rightJustified(10) << "\n";
    qint64 refused = 0, blanked = 0, memos = 0, missing = 0;
    for (const TableReport& r : reports) {
        refused += r.refused.size();
        blanked += r.blanked.size();
        memos += r.memoLosses.size();
        missing += qMax<qint64>(0, r.counted - r.read);
        if (r.sourceName.isEmpty())
            out << r.fileName << ": в старой папке нет такой таблицы, создана пустая\n";
        if (!r.sourceName.isEmpty())
            out << r.fileName << ": кодовая страница " << r.codePage << " — " << r.codePageWhy << "\n";
        if (!r.textWarning.isEmpty()) out << r.fileName << ": внимание: " << r.textWarning << "\n";
        if (r.cut)
            out << r.fileName << ": файл «" << r.sourceName
                << "» обрывается раньше, чем указано в его заголовке; перенесены записи, целиком лежащие в "
                   "файле: найдено "
                << r.read << " из " << r.counted << " по заголовку\n";
        if (r.countDiffers)
            out << r.fileName << ": в заголовке файла «" << r.sourceName << "» указано записей: " << r.counted
                << ", а в его блоках данных" << (r.cut ? ", лежащих в файле," : "") << " их " << r.read
                << "; перенесены записи блоков данных\n";
        if (!r.memoName.isEmpty())
            out << r.fileName << ": файл мемо «" << r.memoName
                << "» обрывается внутри последнего блока (в нём " << r.memoSize
                << " байт); мемо, чьи байты в файле есть, перенесены целиком\n";
        if (!r.sourceName.isEmpty() && !r.notCarried.isEmpty())
            out << r.fileName << ": не перенесены поля, которых нет в новой таблице: "
                << r.notCarried.join(QStringLiteral(", ")) << "\n";
        if (!r.sourceName.isEmpty() && !r.leftBlank.isEmpty())
            out << r.fileName << ": в старой таблице нет полей, они оставлены пустыми: "
                << r.leftBlank.join(QStringLiteral(", ")) << "\n";
        for (const Refusal& f : r.refused)
            out << r.fileName << ", запись " << f.record << " не перенесена: " << f.reason << "\n";
        for (const QString& change : r.changed)
            out << r.fileName << ", " << change << "\n";
        for (const Blanked& b : r.blanked)
            out << r.fileName << ", запись " << b.record << ": поле " << b.field
                << " оставлено пустым, в старой таблице в нём «" << b.value
                << "» — дата, которую программа не может показать\n";
        for (const MemoLoss& m : r.memoLosses) {
            out << r.fileName << ", запись " << m.record << ": поле " << m.field;
            if (m.kept == 0)
                out << " оставлено пустым";
            else
                out << " перенесено не целиком, " << m.kept << " байт из " << m.length;
            out << " — файл «" << m.file << "»: " << m.what << "\n";
        }
    }
    switch (completeness(reports)) {
    case Completeness::Whole:
        out << "Итог: перенесено всё.\n";
        break;
    case Completeness::Remarks:
        out << "Итог: перенесено всё, что есть в старых таблицах; замечания выше стоит проверить.\n";
        break;
    case Completeness::LeftOut: {
        QStringList what;
        if (refused > 0) what << QStringLiteral("не перенесено записей: %1").arg(refused);
        if (blanked > 0) what << QStringLiteral("оставлено пустыми полей с датами: %1").arg(blanked);
        if (memos > 0)
            what << QStringLiteral("мемо перенесено не целиком или оставлено пустыми: %1").arg(memos);
        if (missing > 0) what << QStringLiteral("записей по заголовкам не найдено: %1").arg(missing);
        out << "Итог: перенесено не всё — " << what.join(QStringLiteral("; ")) << "; подробности выше.\n";
        break;
    }
    }
}

} // namespace import
