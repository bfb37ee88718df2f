#include "Engine.h"

#include "DateFormat.h"

#include <QDate>

QVariant storedForm(FieldType type, const QVariant& value) {
    if (value.isNull()) return {};
    switch (type) {
    case FieldType::Date:
        return dateformat::isoText(value.toDate());
    case FieldType::AutoInc:
        return value.toLongLong();
    default:
        return value.toString();
    }
}
