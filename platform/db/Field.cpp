/*
 * A field holds no value itself: reads and writes go by its index to the dataset's current record,
 * and entered text is first converted to suit the field's type.
 */
#include "Field.h"

#include "Dataset.h"
#include "DateFormat.h"

Field::Field(Dataset& dataset, int index, const FieldDef& def, bool readOnly)
    : dataset_(dataset)
    , index_(index)
    , def_(def)
    , readOnly_(readOnly) {}

QVariant Field::value() const {
    return dataset_.fieldValue(index_);
}

QString Field::asString() const {
    QVariant v = value();
    if (v.isNull()) return {};
    if (def_.type == FieldType::Date) return dateformat::shortText(v.toDate());
    return v.toString();
}

QDate Field::asDate() const {
    return value().toDate();
}

void Field::setValue(const QVariant& value) {
    dataset_.setFieldValue(index_, value);
}

void Field::setText(const QString& text) {
    switch (def_.type) {
    case FieldType::Date:
        setValue(dateformat::parse(text));
        break;
    case FieldType::AutoInc:
        // Empty text makes the value null here; toLongLong alone would turn it into 0.
        setValue(text.isEmpty() ? QVariant() : QVariant(text.toLongLong()));
        break;
    default:
        setValue(text);
    }
}
