#pragma once
// A database folder and the engine that holds its tables: one table file a table in the folder, or, when
// the folder holds server.conf, the tables of the database server it names. Either way each table is
// reachable under its file name by every dataset and by the SQL text of the queries. Opening the folder
// creates and changes nothing in it.

#include "TableDef.h"

#include <QString>
#include <memory>
#include <mutex>
#include <vector>

namespace sqlite {
class Connection;
}
class Engine;
class SqliteEngine;

class Database {
public:
    // What the tables are opened for. Reading alone (the tools that copy, count or check a folder, which
    // may be a backup on read-only media) asks for no right to write and writes nothing.
    enum class Access { ReadWrite, ReadOnly };
    // Fails when the folder does not exist; for table files, when this user may not read it (nor write
    // it, for ReadWrite) or its upgrade was left unfinished; for a server, when server.conf is refused or
    // the server cannot be reached.
    explicit Database(const QString& folder, Access access = Access::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& folder() const { return folder_; }
    // The path of a table file in the folder, its name matched without regard to letter case; empty
    // when there is none.
    QString findFile(const QString& fileName) const;

    Engine& engine() { return *engine_; }
    // Whether the tables live on a database server rather than in the folder.
    bool onServer() const { return files_ == nullptr; }

    // A connection of its own to the same tables, for reading a query's result on another thread; given
    // back when the reading ends well, for the next one. Safe to call from any thread.
    std::unique_ptr<Database> takeReader();
    void giveBack(std::unique_ptr<Database> reader);

    // The table files' own connection and attachment, for the tools that work on the files themselves
    // (refused on a server). Makes the table file reachable and returns the schema name it is attached
    // under (see SqliteEngine).
    QString attach(const TableDef& def);
    sqlite::Connection& connection();

    // Writes a new empty table file with its indexes (for the base tool and for tests).
    static void createTableFile(const QString& folder, const TableDef& def);
    // A double-quoted SQL identifier of a name.
    static QString quoted(const QString& name);
    static QString keyColumn(const QString& field);

private:
    SqliteEngine& files();

    QString folder_;
    Access access_;
    std::unique_ptr<Engine> engine_;
    SqliteEngine* files_ = nullptr; // the engine, when it is the table files
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Database>> readers_; // idle, each used by one thread at a time
};
