#include "Database.h"

#include "Collation.h"
#include "DbError.h"
#include "Durability.h"
#include "JournalMode.h"
#include "PgEngine.h"
#include "ServerConf.h"
#include "Sqlite.h"
#include "SqliteEngine.h"
#include "TableFile.h"
#include "TableSchema.h"

#include <QDir>
#include <QFileInfo>

QString Database::quoted(const QString& name) {
    return tableschema::quoted(name);
}

QString Database::keyColumn(const QString& field) {
    return tableschema::keyColumn(field);
}

Database::Database(const QString& folder, Access access)
    : folder_(QDir::cleanPath(folder))
    , access_(access) {
    if (!QFileInfo(folder_).isDir()) throw DbError(tablefile::noBase(folder_, false));
    if (const auto conf = pg::readServerConf(folder_)) {
        engine_ = std::make_unique<pg::PgEngine>(*conf);
        return;
    }
    auto files = std::make_unique<SqliteEngine>(folder_, access == Access::ReadOnly);
    files_ = files.get();
    engine_ = std::move(files);
}

Database::~Database() = default;

std::unique_ptr<Database> Database::takeReader() {
    {
        std::lock_guard lock(readersMutex_);
        if (!readers_.empty()) {
            std::unique_ptr<Database> reader = std::move(readers_.back());
            readers_.pop_back();
            return reader;
        }
    }
    return std::make_unique<Database>(folder_, access_);
}

void Database::giveBack(std::unique_ptr<Database> reader) {
    // One kept idle serves the next query; more would hold connections open (on a server, each clerk's
    // copy would take a share of its connections for nothing).
    constexpr size_t keptIdle = 1;
    std::lock_guard lock(readersMutex_);
    if (readers_.size() < keptIdle) readers_.push_back(std::move(reader));
}

QString Database::findFile(const QString& fileName) const {
    return tablefile::find(folder_, fileName);
}

SqliteEngine& Database::files() {
    if (!files_)
        throw DbError(QStringLiteral("Таблицы базы «%1» на сервере: это действие только для файлов таблиц")
                          .arg(QDir::toNativeSeparators(folder_)));
    return *files_;
}

QString Database::attach(const TableDef& def) {
    return files().attach(def);
}

sqlite::Connection& Database::connection() {
    return files().connection();
}

void Database::createTableFile(const QString& folder, const TableDef& def) {
    const QString path = QDir(folder).filePath(def.fileName);
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Файл таблицы «%1» уже существует").arg(QDir::toNativeSeparators(path)));
    try {
        sqlite::Connection c(sqlite::uri(path, QStringLiteral("rwc")));
        collation::registerOn(c.handle());
        // The mode before the durability that follows from it, and before the transaction, inside which
        // the mode cannot change.
        journalmode::put(c, journalmode::forFolder(folder));
        sqlite::makeDurable(c, folder);
        // One transaction: a cut leaves no file that is ours in part (an id without its table).
        c.exec(QStringLiteral("BEGIN"));
        c.exec(QStringLiteral("PRAGMA application_id = %1").arg(tableschema::applicationId));
        c.exec(QStringLiteral("PRAGMA user_version = %1").arg(def.layout));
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
