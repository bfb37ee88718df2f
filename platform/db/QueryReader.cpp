#include "QueryReader.h"

#include "Database.h"
#include "DbError.h"
#include "Engine.h"

QueryReader::QueryReader(Database& database, Text text)
    : database_(database)
    , text_(std::move(text))
    , thread_([this] { read(); }) {}

QueryReader::~QueryReader() {
    rows_.abandon();
    thread_.join();
}

void QueryReader::read() {
    QString failure;
    try {
        std::unique_ptr<Database> reader = database_.takeReader();
        for (const TableDef& t : text_.tables)
            reader->engine().reach(t);
        {
            const std::unique_ptr<QueryEngine> stmt = reader->engine().prepareQuery(text_.sql);
            for (const auto& [index, value] : text_.values)
                stmt->bind(index, value);
            stmt->run(rows_, text_.types);
        }
        // A connection that failed is not used again; one that read to the end serves the next query.
        database_.giveBack(std::move(reader));
    } catch (const ResultSpool::Abandoned&) {
    } catch (const EngineFailure& f) {
        failure = QStringLiteral("Ошибка выполнения запроса: %1").arg(f.detail);
    } catch (const Error& e) {
        failure = QStringLiteral("Ошибка выполнения запроса: %1").arg(e.message());
    } catch (const std::exception&) {
        failure = QStringLiteral("Ошибка выполнения запроса: не удалось записать временный файл");
    }
    rows_.finish(failure);
}
