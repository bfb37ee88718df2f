#include "BulkLoad.h"

#include "Database.h"
#include "DbError.h"
#include "Engine.h"
#include "RecordName.h"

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

bool BulkLoad::add(const QVariantList& given) {
    ++added_;
    QVariantList values = given;
    QStringList fields;
    const QList<FieldDef> stored = def_.storedFields();
    for (int i = 0; i < values.size() && i < stored.size(); ++i)
        if (values[i].typeId() == QMetaType::QString && values[i].toString().contains(QChar(0))) {
            values[i] = values[i].toString().replace(QChar(0), u' ');
            fields << stored[i].name;
        }
    if (!fields.isEmpty()) {
        const QString name = recordName(def_, stored, values);
        changed_ << QStringLiteral("запись «%1»: в поле %2 символ с кодом 0 заменён пробелом")
                        .arg(name.isEmpty() ? QString::number(added_) : name,
                             fields.join(QStringLiteral(", ")));
    }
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
