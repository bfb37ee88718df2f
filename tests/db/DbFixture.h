#pragma once
// A database folder of empty tables in a temporary directory, and small helpers to fill and read them.
// The folder's tables are the table files, or the tables of the tests' database server (the "server"
// engine), as the case's "engine" column says.

#include "BaseFolder.h"
#include "JournalMode.h"
#include "PgTestDatabase.h"
#include "TDM.h"
#include "Tables.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace engines {

// In a _data() function after its "engine" column: add(row) once per engine, where row(name) begins the
// case "engine: name" with its engine filled in.
template <class F> void each(F add) {
    for (const char* engine : {"files", "server"})
        add([engine](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(
                       QStringLiteral("%1: %2").arg(QLatin1String(engine), QString::fromUtf8(name))))
                   << QString::fromLatin1(engine);
        });
}

// The data of a case with nothing but its engine.
inline void only() {
    QTest::addColumn<QString>("engine");
    for (const char* engine : {"files", "server"})
        QTest::newRow(engine) << QString::fromLatin1(engine);
}

} // namespace engines

// While it lives, every folder this process opens or makes keeps its saves in the rollback journal, as one
// on a network share does: where a copy in the middle of a save keeps every other copy from reading.
struct RollbackJournal {
    RollbackJournal() { journalmode::setForEveryFolder(journalmode::Mode::Rollback); }
    ~RollbackJournal() { journalmode::setForEveryFolder(std::nullopt); }
    RollbackJournal(const RollbackJournal&) = delete;
    RollbackJournal& operator=(const RollbackJournal&) = delete;
};

struct DbFixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    bool ready = true; // false on the server engine when no server was given to the test

    explicit DbFixture(const QString& engine = QStringLiteral("files")) {
        // Each case on an empty database of the program's own.
        ready = useEngine(engine, dir.path());
        if (!ready) return;
        basefolder::create(dir.path());
        dm = std::make_unique<TDM>(dir.path());
    }

    // Adds a decree with the given journal number, the other fields as given ("Field=value").
    static void add(Table& table, const QString& nom, const QStringList& fields = {}) {
        table.insert();
        if (!nom.isNull()) table.fieldByName("Nom").setValue(nom);
        for (const QString& f : fields) {
            const int eq = int(f.indexOf(u'='));
            table.fieldByName(f.left(eq)).setText(f.mid(eq + 1));
        }
        table.post();
    }

    // The values of one field of every stored record, in the table's current order, read afresh.
    static QStringList stored(Database& db, const TableDef& def, const QString& field,
                              const QString& index = {}) {
        Table check(QStringLiteral("Check"), db, def);
        check.open();
        if (!index.isEmpty()) check.setIndexName(index);
        QStringList values;
        check.first();
        while (!check.isEmpty()) {
            values << check.fieldByName(field).asString();
            check.next();
            if (check.eof()) break;
        }
        return values;
    }
};

// The fixture of the case's engine; a server case is skipped when the test was given no server.
#define ENGINE_FIXTURE(db)                                                                                   \
    QFETCH(QString, engine);                                                                                 \
    DbFixture db(engine);                                                                                    \
    if (!(db).ready) QSKIP(NO_PG_SERVER)
