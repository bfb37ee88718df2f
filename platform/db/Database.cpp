#include "Database.h"

#include "Collation.h"
#include "DbError.h"
#include "FileLocks.h"
#include "Sqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace {

constexpr int applicationId = 0x56454430; // "VED0": a table file of ours
constexpr int busyTimeoutMs = 5000;

QString uriOf(const QString& path, const QString& mode) {
    return QStringLiteral("file:%1?mode=%2")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(path, "/")), mode);
}

QString columnType(FieldType type) {
    return type == FieldType::AutoInc ? QStringLiteral("INTEGER") : QStringLiteral("TEXT");
}

} // namespace

QString Database::quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

Database::Database(const QString& folder)
    : folder_(QDir::cleanPath(folder)) {
    if (!QFileInfo(folder_).isDir())
        throw DbError(
            QStringLiteral("Папка базы данных «%1» не найдена").arg(QDir::toNativeSeparators(folder_)));
    connection_ = std::make_unique<sqlite::Connection>(QStringLiteral(":memory:"));
    collation::registerOn(connection_->handle());
    sqlite3_busy_timeout(connection_->handle(), busyTimeoutMs);
}

Database::~Database() {
    // The storage engine's locks must go before the lock files close: closing another descriptor of a
    // file drops every POSIX lock this process holds on it.
    connection_.reset();
    attached_.clear();
}

QString Database::findFile(const QString& fileName) const {
    QDir dir(folder_);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

const TableDef* Database::definition(const QString& fileName) const {
    auto it = attached_.find(fileName.toLower());
    return it == attached_.end() ? nullptr : &it->second.def;
}

FileLocks& Database::locks(const QString& fileName) {
    return *attached_.at(fileName.toLower()).locks;
}

QString Database::attach(const TableDef& def) {
    const QString id = def.fileName.toLower();
    if (auto it = attached_.find(id); it != attached_.end()) return it->second.schema;

    const QString path = findFile(def.fileName);
    const QString shown = QDir::toNativeSeparators(QDir(folder_).filePath(def.fileName));
    if (path.isEmpty())
        throw DbError(QStringLiteral("Не найден файл таблицы «%1» в папке «%2»")
                          .arg(def.fileName, QDir::toNativeSeparators(folder_)));
    auto notOurs = [&] {
        return DbError(QStringLiteral("Файл «%1» не является таблицей программы").arg(shown));
    };

    auto locks = std::make_unique<FileLocks>(path);
    if (!locks->shareTable())
        throw DbError(QStringLiteral("Таблица «%1» открыта другим пользователем монопольно").arg(shown));

    const QString schema = QStringLiteral("t%1").arg(attached_.size());
    try {
        sqlite::Statement attachStmt(*connection_, QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(schema));
        attachStmt.bind(1, uriOf(path, QStringLiteral("rw")));
        attachStmt.step();
    } catch (const sqlite::Failure& f) {
        if ((f.code & 0xFF) == SQLITE_NOTADB || (f.code & 0xFF) == SQLITE_CORRUPT) throw notOurs();
        throw DbError(QStringLiteral("Не удалось открыть таблицу «%1»: %2").arg(shown, f.message));
    }
    auto detach = [&] {
        try {
            connection_->exec(QStringLiteral("DETACH DATABASE %1").arg(schema));
        } catch (const sqlite::Failure&) {
        }
    };
    try {
        sqlite::Statement id(*connection_, QStringLiteral("PRAGMA %1.application_id").arg(schema));
        if (!id.step() || id.columnInt(0) != applicationId) throw notOurs();
        QStringList columns;
        sqlite::Statement info(*connection_,
                               QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(schema, quoted(def.fileName)));
        while (info.step())
            columns << info.column(1).toString().toLower();
        for (const FieldDef& f : def.storedFields())
            if (!columns.contains(f.name.toLower())) throw notOurs();
    } catch (const sqlite::Failure& f) {
        detach();
        if ((f.code & 0xFF) == SQLITE_NOTADB || (f.code & 0xFF) == SQLITE_CORRUPT) throw notOurs();
        if ((f.code & 0xFF) == SQLITE_BUSY || (f.code & 0xFF) == SQLITE_LOCKED)
            throw DbError(QStringLiteral("Таблица «%1» занята другим пользователем").arg(shown));
        throw DbError(QStringLiteral("Не удалось открыть таблицу «%1»: %2").arg(shown, f.message));
    } catch (...) {
        detach();
        throw;
    }
    attached_[id] = Attached{def, schema, std::move(locks)};
    return schema;
}

void Database::createTableFile(const QString& folder, const TableDef& def) {
    const QString path = QDir(folder).filePath(def.fileName);
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Файл таблицы «%1» уже существует").arg(QDir::toNativeSeparators(path)));
    try {
        sqlite::Connection c(uriOf(path, QStringLiteral("rwc")));
        collation::registerOn(c.handle());
        QStringList columns;
        const bool rowidKey = def.autoIncKey();
        for (const FieldDef& f : def.storedFields()) {
            QString column = quoted(f.name) + u' ' + columnType(f.type);
            if (rowidKey && f.name == def.primaryKey.first())
                column += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
            columns << column;
        }
        // Blank key values take part in the order as empty texts; the stored values stay NULL.
        QStringList keyFields = rowidKey ? QStringList() : def.primaryKey;
        for (const IndexDef& index : def.indexes)
            for (const QString& f : index.fields)
                if (!keyFields.contains(f)) keyFields << f;
        for (const QString& f : keyFields) {
            const FieldDef* field = def.find(f);
            QString collate = field && field->type == FieldType::Date
                                  ? QString()
                                  : QStringLiteral(" COLLATE ") + collation::name;
            columns << QStringLiteral("%1 TEXT%2 GENERATED ALWAYS AS (coalesce(%3,'')) VIRTUAL")
                           .arg(keyColumn(f), collate, quoted(f));
        }
        c.exec(QStringLiteral("PRAGMA application_id = %1").arg(applicationId));
        c.exec(QStringLiteral("PRAGMA user_version = 1"));
        c.exec(QStringLiteral("BEGIN"));
        c.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                   .arg(quoted(def.fileName), columns.join(QStringLiteral(", "))));
        QStringList primary;
        if (!rowidKey)
            for (const QString& f : def.primaryKey)
                primary << keyColumn(f);
        if (!primary.isEmpty())
            c.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                       .arg(quoted(def.fileName + ".primary"), quoted(def.fileName), primary.join(u',')));
        for (const IndexDef& index : def.indexes) {
            QStringList cols;
            for (const QString& f : index.fields)
                cols << keyColumn(f);
            cols << primary;
            c.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                       .arg(quoted(def.fileName + "." + index.name), quoted(def.fileName), cols.join(u',')));
        }
        c.exec(QStringLiteral("COMMIT"));
    } catch (const sqlite::Failure& f) {
        QFile::remove(path);
        throw DbError(QStringLiteral("Не удалось создать таблицу «%1»: %2")
                          .arg(QDir::toNativeSeparators(path), f.message));
    }
}
