#include "Database.h"

#include "Collation.h"
#include "DbError.h"
#include "FileLocks.h"
#include "Sqlite.h"
#include "TableFile.h"
#include "TableSchema.h"
#include "Upgrade.h"
#include "Waiting.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

void refuse(const QString& problem) {
    if (!problem.isEmpty()) throw DbError(problem);
}

} // namespace

QString Database::quoted(const QString& name) {
    return tableschema::quoted(name);
}

QString Database::keyColumn(const QString& field) {
    return tableschema::keyColumn(field);
}

Database::Database(const QString& folder)
    : folder_(QDir::cleanPath(folder)) {
    const QString shown = QDir::toNativeSeparators(folder_);
    if (!QFileInfo(folder_).isDir())
        throw DbError(QStringLiteral("Папка базы данных «%1» не найдена").arg(shown));
    using tablefile::Right;
    refuse(tablefile::missingRight(folder_, true, Right::Read));
    // Every save writes its journal beside the table: a folder without the right to write would let the
    // program start and then refuse every record.
    refuse(tablefile::missingRight(folder_, true, Right::Write));
    if (upgrade::unfinished(folder_)) throw DbError(tablefile::upgradeUnfinished(shown));
    connection_ = std::make_unique<sqlite::Connection>(QStringLiteral(":memory:"));
    collation::registerOn(connection_->handle());
    waiting::install(connection_->handle());
}

Database::~Database() {
    // The storage engine's locks must go before the lock files close: closing another descriptor of a
    // file drops every POSIX lock this process holds on it.
    connection_.reset();
    attached_.clear();
}

QString Database::findFile(const QString& fileName) const {
    return tablefile::find(folder_, fileName);
}

const TableDef* Database::definition(const QString& fileName) const {
    auto it = attached_.find(fileName.toLower());
    return it == attached_.end() ? nullptr : &it->second.def;
}

FileLocks& Database::locks(const QString& fileName) {
    return *attached_.at(fileName.toLower()).locks;
}

QString Database::attach(const TableDef& def) {
    const QString key = def.fileName.toLower();
    if (auto it = attached_.find(key); it != attached_.end()) return it->second.schema;

    const QString path = findFile(def.fileName);
    const QString shown = QDir::toNativeSeparators(QDir(folder_).filePath(def.fileName));
    if (path.isEmpty())
        throw DbError(QStringLiteral("Не найден файл таблицы «%1» в папке «%2»")
                          .arg(def.fileName, QDir::toNativeSeparators(folder_)));
    using tablefile::Right;
    refuse(tablefile::missingRight(path, false, Right::Read));
    refuse(tablefile::missingRight(path, false, Right::Write));
    const tablefile::Kind kind = tablefile::inspect(path, def.fileName);
    if (kind != tablefile::Kind::Ours) throw DbError(tablefile::problem(kind, shown));

    auto locks = std::make_unique<FileLocks>(path);
    if (!locks->shareTable()) throw DbError(tablefile::inMaintenance(shown));

    const QString schema = QStringLiteral("t%1").arg(attached_.size());
    auto engineProblem = [&](const sqlite::Failure& f) {
        switch (f.code & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return DbError(tablefile::malformed(shown));
        case SQLITE_BUSY:
            return DbError(tablefile::busy(shown));
        }
        return DbError(QStringLiteral("Не удалось открыть таблицу «%1»: %2").arg(shown, f.message));
    };
    try {
        sqlite::Statement attachStmt(*connection_, QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(schema));
        attachStmt.bind(1, sqlite::uri(path, QStringLiteral("rw")));
        attachStmt.step();
    } catch (const sqlite::Failure& f) {
        throw engineProblem(f);
    }
    auto detach = [&] {
        try {
            connection_->exec(QStringLiteral("DETACH DATABASE %1").arg(schema));
        } catch (const sqlite::Failure&) {
        }
    };
    try {
        sqlite::Statement id(*connection_, QStringLiteral("PRAGMA %1.application_id").arg(schema));
        if (!id.step() || id.columnInt(0) != tableschema::applicationId)
            throw DbError(tablefile::problem(tablefile::Kind::OtherDatabase, shown));
        sqlite::Statement version(*connection_, QStringLiteral("PRAGMA %1.user_version").arg(schema));
        const int found = version.step() ? int(version.columnInt(0)) : 0;
        if (found < def.layout) throw DbError(tablefile::olderLayout(shown, found, def.layout));
        if (found > def.layout) throw DbError(tablefile::newerLayout(shown, found, def.layout));
        QStringList columns;
        sqlite::Statement info(*connection_,
                               QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(schema, quoted(def.fileName)));
        while (info.step())
            columns << info.column(1).toString().toLower();
        if (columns.isEmpty()) throw DbError(tablefile::notThisTable(shown, def.fileName));
        for (const FieldDef& f : def.storedFields())
            if (!columns.contains(f.name.toLower())) throw DbError(tablefile::missingField(shown, f.name));
    } catch (const sqlite::Failure& f) {
        detach();
        throw engineProblem(f);
    } catch (...) {
        detach();
        throw;
    }
    attached_[key] = Attached{def, schema, std::move(locks)};
    return schema;
}

void Database::createTableFile(const QString& folder, const TableDef& def) {
    const QString path = QDir(folder).filePath(def.fileName);
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Файл таблицы «%1» уже существует").arg(QDir::toNativeSeparators(path)));
    try {
        sqlite::Connection c(sqlite::uri(path, QStringLiteral("rwc")));
        collation::registerOn(c.handle());
        c.exec(QStringLiteral("PRAGMA application_id = %1").arg(tableschema::applicationId));
        c.exec(QStringLiteral("PRAGMA user_version = %1").arg(def.layout));
        c.exec(QStringLiteral("BEGIN"));
        c.exec(tableschema::createTable(def, def.fileName));
        for (const QString& statement : tableschema::createIndexes(def))
            c.exec(statement);
        c.exec(QStringLiteral("COMMIT"));
    } catch (const sqlite::Failure& f) {
        QFile::remove(path);
        throw DbError(QStringLiteral("Не удалось создать таблицу «%1»: %2")
                          .arg(QDir::toNativeSeparators(path), f.message));
    }
}
