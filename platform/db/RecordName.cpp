#include "RecordName.h"

#include "DateFormat.h"

#include <QStringList>

QString recordName(const TableDef& def, const QList<FieldDef>& fields, const QVariantList& values) {
    QStringList parts;
    for (const QString& key : def.primaryKey) {
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].name != key) continue;
            const QVariant& v = values.value(i);
            const QString text =
                fields[i].type == FieldType::Date ? dateformat::shortText(v.toDate()) : v.toString();
            if (!text.isEmpty()) parts << text;
        }
    }
    return parts.join(QStringLiteral(" от "));
}
