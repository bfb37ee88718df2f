#include "QueryReader.h"

#include "Database.h"
#include "DbError.h"
#include "Engine.h"

namespace {

#ifdef Q_OS_WIN
// A thread that has matched a regular expression (a folder's file names are matched by one when a reader
// opens its connection) frees Qt's per-thread stack of compiled patterns as it ends; with mingw's
// thread-local storage that stack is sometimes gone by then, and the program crashes as the reading ends.
// Patterns left uncompiled keep that stack unused; the program's few short patterns do not feel the
// difference. Set before the first pattern is made: Qt reads it once.
[[maybe_unused]] const bool patternsUncompiled = qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif

} // namespace

QueryReader::QueryReader(Database& database, Text text)
    : database_(database)
    , text_(std::move(text)) {
    // Inside a transaction of the database's own connection (a bulk load, a copy, a backup's snapshot)
    // the text reads what that transaction sees: on that connection, here and now.
    if (database_.engine().inTransaction())
        rows_.finish(failureOf([&] { readOn(database_); }));
    else
        thread_ = std::thread([this] { read(); });
}

QueryReader::~QueryReader() {
    rows_.abandon();
    if (thread_.joinable()) thread_.join();
}

void QueryReader::readOn(Database& database) {
    for (const TableDef& t : text_.tables)
        database.engine().reach(t);
    const std::unique_ptr<QueryEngine> stmt = database.engine().prepareQuery(text_.sql);
    for (const auto& [index, value] : text_.values)
        stmt->bind(index, value);
    stmt->run(rows_, text_.types);
}

template <class F> QString QueryReader::failureOf(F&& read) {
    try {
        read();
    } catch (const ResultSpool::Abandoned&) {
    } catch (const EngineFailure& f) {
        return QStringLiteral("Ошибка выполнения запроса: %1").arg(f.detail);
    } catch (const Error& e) {
        return QStringLiteral("Ошибка выполнения запроса: %1").arg(e.message());
    } catch (const std::exception&) {
        return QStringLiteral("Ошибка выполнения запроса: не удалось записать временный файл");
    }
    return {};
}

void QueryReader::read() {
    rows_.finish(failureOf([&] {
        std::unique_ptr<Database> reader = database_.takeReader();
        readOn(*reader);
        // A connection that failed is not used again; one that read to the end serves the next query.
        database_.giveBack(std::move(reader));
    }));
}
