#pragma once
// A database folder: one table file a table, each reachable under its file name by every dataset and by
// the SQL text of the queries. Opening the folder creates and changes nothing in it.

#include "TableDef.h"

#include <QString>
#include <map>
#include <memory>

namespace sqlite {
class Connection;
}
class FileLocks;

class Database {
public:
    // Fails when the folder does not exist, this user may not read and write it, or its upgrade was left
    // unfinished.
    explicit Database(const QString& folder);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& folder() const { return folder_; }
    // The path of a table file in the folder, its name matched without regard to letter case; empty
    // when there is none.
    QString findFile(const QString& fileName) const;

    // Makes the table file reachable; checks that this user may read and write it, that it is a table of
    // ours of the definition's layout with the declared fields, and that no copy holds it for
    // maintenance. Returns the schema name it is attached under.
    QString attach(const TableDef& def);
    const TableDef* definition(const QString& fileName) const;
    FileLocks& locks(const QString& fileName);

    sqlite::Connection& connection() { return *connection_; }

    // Writes a new empty table file with its indexes (for the base tool and for tests).
    static void createTableFile(const QString& folder, const TableDef& def);
    // A double-quoted SQL identifier of a name.
    static QString quoted(const QString& name);
    static QString keyColumn(const QString& field);

private:
    struct Attached {
        TableDef def;
        QString schema;
        std::unique_ptr<FileLocks> locks;
    };
    QString folder_;
    std::unique_ptr<sqlite::Connection> connection_;
    std::map<QString, Attached> attached_; // by file name in lower case
};
