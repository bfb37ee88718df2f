#include "QueryReader.h"

#include "Database.h"
#include "DbError.h"
#include "Engine.h"

#ifdef Q_OS_WIN
namespace {
// A reading thread ends once its result is read. MinGW's runtime frees a thread's thread-local storage
// before it runs the destructors of its thread_local objects, and Qt keeps the JIT stack of its regular
// expressions in one: a thread that matched one (naming a file by a pattern does) would crash as it ends.
// Without the JIT, Qt never touches that object. Set before any expression is compiled, which reads it
// once; a value the user set stays.
[[maybe_unused]] const bool regexpJitOff =
    qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT") || qputenv("QT_ENABLE_REGEXP_JIT", "0");
} // namespace
#endif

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
