#include "TableDef.h"

const FieldDef* TableDef::find(const QString& name) const {
    for (const FieldDef& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    for (const FieldDef& f : undeclared)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

bool TableDef::autoIncKey() const {
    if (primaryKey.size() != 1) return false;
    const FieldDef* f = find(primaryKey.first());
    return f && f->type == FieldType::AutoInc;
}

QStringList TableDef::orderFields(const QString& index) const {
    QStringList order;
    for (const IndexDef& i : indexes)
        if (!index.isEmpty() && i.name.compare(index, Qt::CaseInsensitive) == 0) order << i.fields;
    if (!autoIncKey()) order << primaryKey;
    return order;
}
