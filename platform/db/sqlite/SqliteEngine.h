#pragma once
// The table files of a database folder as the engine: one SQLite file a table, each attached to one
// in-memory connection under a schema of its own, so that a query text reaches every file by its name.
// Locks between copies are byte-range locks on the files (FileLocks).

#include "Engine.h"
#include "JournalMode.h"

#include <map>

namespace sqlite {
class Connection;
class Statement;
struct Failure;
} // namespace sqlite
class FileLocks;

EngineFailure sqliteFailure(const sqlite::Failure& f);

class SqliteEngine : public Engine {
public:
    // Fails when this user may not read the folder (nor write it, unless `readOnly`), or its upgrade was
    // left unfinished. A read-only engine opens every table file for reading alone.
    SqliteEngine(const QString& folder, bool readOnly);
    ~SqliteEngine() override;

    // Makes the table file reachable; checks that this user may read and write it (read it, when the
    // engine is read-only), that it is a table of ours of the definition's layout with the declared
    // fields, and that no copy holds it for maintenance. Returns the schema name it is attached under.
    QString attach(const TableDef& def);
    FileLocks& locks(const QString& fileName);
    sqlite::Connection& connection() { return *connection_; }

    std::unique_ptr<TableEngine> openTable(const TableDef& def) override;
    void reach(const TableDef& def) override { attach(def); }
    std::unique_ptr<QueryEngine> prepareQuery(const QString& sql) override;
    QStringList plan(const QString& sql) override;
    std::unique_ptr<BulkEngine> bulkLoad(const TableDef& def) override;
    qint64 nextNumber(const TableDef& def) override;
    bool inTransaction() const override;
    std::optional<qint64> changeMark(const TableDef& def) override;

private:
    // The message naming the base tool's run that holds the folder, empty when none does.
    QString maintenanceRunning() const;

    struct Attached {
        TableDef def;
        QString schema;
        std::unique_ptr<FileLocks> locks;
        // What the change mark was last taken from: the file's data version, which another connection's
        // commit moves on, and this connection's own count of changed rows, which its own writes do.
        std::unique_ptr<sqlite::Statement> dataVersion;
        qint64 version = -1, ownChanges = -1, mark = 0;
    };
    QString folder_;
    journalmode::Mode journal_;
    bool readOnly_;
    std::unique_ptr<sqlite::Connection> connection_;
    std::map<QString, Attached> attached_; // by file name in lower case
};
