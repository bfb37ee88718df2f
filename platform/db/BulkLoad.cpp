#include "BulkLoad.h"

#include "Database.h"
#include "DbError.h"
#include "Engine.h"

namespace {

[[noreturn]] void failed(const TableDef& def, const EngineFailure& f) {
    throw DbError(QStringLiteral("Не удалось записать таблицу «%1»: %2").arg(def.fileName, f.detail));
}

} // namespace

BulkLoad::BulkLoad(Database& database, const TableDef& def)
    : def_(def) {
    try {
        engine_ = database.engine().bulkLoad(def_);
    } catch (const EngineFailure& f) {
        failed(def_, f);
    }
}

BulkLoad::~BulkLoad() = default;

bool BulkLoad::add(const QVariantList& values) {
    try {
        return engine_->add(values);
    } catch (const EngineFailure& f) {
        failed(def_, f);
    }
}

void BulkLoad::keepNextAutoIncrement(qint64 next) {
    try {
        engine_->keepNextAutoIncrement(next);
    } catch (const EngineFailure& f) {
        failed(def_, f);
    }
}

void BulkLoad::commit() {
    try {
        engine_->commit();
    } catch (const EngineFailure& f) {
        failed(def_, f);
    }
}
