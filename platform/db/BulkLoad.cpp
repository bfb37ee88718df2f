#include "BulkLoad.h"

#include "Database.h"
#include "DateFormat.h"
#include "DbError.h"
#include "Sqlite.h"

#include <QDate>
#include <sqlite3.h>

namespace {

[[noreturn]] void failed(const TableDef& def, const sqlite::Failure& f) {
    throw DbError(QStringLiteral("Не удалось записать таблицу «%1»: %2").arg(def.fileName, f.message));
}

} // namespace

BulkLoad::BulkLoad(Database& database, const TableDef& def)
    : database_(database)
    , def_(def) {
    schema_ = database_.attach(def_);
    QStringList columns, params;
    const QList<FieldDef> fields = def_.storedFields();
    for (int i = 0; i < fields.size(); ++i) {
        columns << Database::quoted(fields[i].name);
        params << QStringLiteral("?%1").arg(i + 1);
    }
    try {
        database_.connection().exec(QStringLiteral("BEGIN"));
        open_ = true;
        insert_ = std::make_unique<sqlite::Statement>(
            database_.connection(),
            QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                .arg(schema_, Database::quoted(def_.fileName), columns.join(u','), params.join(u',')));
    } catch (const sqlite::Failure& f) {
        failed(def_, f);
    }
}

BulkLoad::~BulkLoad() {
    insert_.reset();
    if (open_) {
        try {
            database_.connection().exec(QStringLiteral("ROLLBACK"));
        } catch (const sqlite::Failure&) {
        }
    }
}

bool BulkLoad::add(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        insert_->bind(i + 1, v.typeId() == QMetaType::QDate ? QVariant(dateformat::isoText(v.toDate())) : v);
    }
    try {
        insert_->step();
        insert_->reset();
        return true;
    } catch (const sqlite::Failure& f) {
        insert_->reset();
        if ((f.code & 0xFF) == SQLITE_CONSTRAINT) return false;
        failed(def_, f);
    }
}

void BulkLoad::keepNextAutoIncrement(qint64 next) {
    if (!def_.autoIncKey() || next <= 1) return;
    try {
        const QString seq = schema_ + QStringLiteral(".sqlite_sequence");
        sqlite::Statement update(database_.connection(),
                                 QStringLiteral("UPDATE %1 SET seq = max(seq, ?1) WHERE name = ?2").arg(seq));
        update.bind(1, next - 1);
        update.bind(2, def_.fileName);
        update.step();
        if (database_.connection().changes() == 0) {
            sqlite::Statement add(database_.connection(),
                                  QStringLiteral("INSERT INTO %1 (name, seq) VALUES (?2, ?1)").arg(seq));
            add.bind(1, next - 1);
            add.bind(2, def_.fileName);
            add.step();
        }
    } catch (const sqlite::Failure& f) {
        failed(def_, f);
    }
}

void BulkLoad::commit() {
    insert_.reset();
    try {
        database_.connection().exec(QStringLiteral("COMMIT"));
        open_ = false;
    } catch (const sqlite::Failure& f) {
        failed(def_, f);
    }
}
