#pragma once
// One field of a dataset's current record: its value, its text as shown and as edited, its size and mask.

#include "TableDef.h"

#include <QVariant>

class Dataset;

class Field {
public:
    Field(Dataset& dataset, int index, const FieldDef& def, bool readOnly);

    const QString& name() const { return def_.name; }
    FieldType type() const { return def_.type; }
    int size() const { return def_.size; }
    const QString& editMask() const { return def_.editMask; }
    bool readOnly() const { return readOnly_; }
    int index() const { return index_; }
    Dataset& dataset() const { return dataset_; }

    // QString for strings and memos, QDate for dates, qint64 for autoincrement; null when blank.
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const; // the value as text; dates in the short date format
    QString displayText() const { return asString(); }
    QString editText() const { return asString(); }
    QDate asDate() const;

    // Both need the dataset in edit or insert state; setText reads a date through the date rules.
    void setValue(const QVariant& value);
    void setText(const QString& text);
    void clear() { setValue(QVariant()); }

private:
    Dataset& dataset_;
    int index_;
    FieldDef def_;
    bool readOnly_;
};
