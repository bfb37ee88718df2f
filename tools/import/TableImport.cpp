#include "TableImport.h"

#include "BulkLoad.h"
#include "Database.h"
#include "DbError.h"
#include "ParadoxTable.h"
#include "RecordName.h"
#include "ValueMapping.h"

namespace import {
void importTable(const TableDef& def, paradox::ParadoxTable& source, const QString& folder,
                 TableReport& report, const std::function<void()>& tick) {
    const QList<FieldDef> fields = def.storedFields();
    const paradox::TableHeader& header = source.header();
    QList<int> from;
    for (const FieldDef& f : fields) {
        from << header.fieldIndex(f.name);
        if (from.last() < 0) report.leftBlank << f.name;
    }
    for (const paradox::FieldInfo& f : header.fields)
        if (!def.find(f.name) &&
            std::none_of(def.undeclared.begin(), def.undeclared.end(),
                         [&](const FieldDef& u) { return u.name.compare(f.name, Qt::CaseInsensitive) == 0; }))
            report.notCarried << f.name;

    Database db(folder);
    BulkLoad load(db, def);
    QVariantList oldValues;
    QVariantList values(fields.size());
    while (source.readNext(oldValues)) {
        ++report.read;
        tick();
        QString reason;
        QList<Blanked> blanked;
        QList<MemoLoss> losses;
        for (const paradox::FieldDamage& d : source.damage()) {
            const int carried = int(from.indexOf(d.field));
            if (carried >= 0)
                losses.append({report.read, fields[carried].name, d.kept, d.length, d.fileName, d.what});
        }
        for (int i = 0; i < fields.size() && reason.isEmpty(); ++i) {
            QString blankedValue;
            values[i] = from[i] < 0 ? QVariant()
                                    : storedValue(fields[i], oldValues[from[i]], source.codePage(), reason,
                                                  blankedValue);
            if (!blankedValue.isEmpty()) blanked.append({report.read, fields[i].name, blankedValue});
        }
        if (!reason.isEmpty()) {
            report.refused.append({report.read, reason});
            continue;
        }
        if (load.add(values)) {
            ++report.imported;
            report.blanked += blanked;
            report.memoLosses += losses;
        } else
            report.refused.append(
                {report.read,
                 QStringLiteral("ключ «%1» уже есть в новой таблице").arg(recordName(def, fields, values))});
    }
    // The old header keeps the last number it gave; the next one here is one more, as it would have been.
    load.keepNextAutoIncrement(header.autoIncrement + 1);
    load.commit();
    report.changed = load.changed();
}

} // namespace import
