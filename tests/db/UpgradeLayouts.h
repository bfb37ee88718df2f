#pragma once
// Two layouts of a small folder, for the upgrade tests and the process they kill mid-upgrade.
// Layout 1: "T1.db" (Nom, Fam, Date) keyed by Nom; "T2.db" (N record number, Naim).
// Layout 2: in "T1.db" Fam is renamed Fio by its step, a field Adres and an index "fio" are new;
// "T2.db" gains a field Tel.

#include "Upgrade.h"

namespace layouts {

inline FieldDef text(const char* name, int size) {
    return {QString::fromLatin1(name), FieldType::String, size, {}};
}

inline QList<TableDef> first() {
    TableDef t1;
    t1.fileName = QStringLiteral("T1.db");
    t1.fields = {text("Nom", 15), text("Fam", 25), {QStringLiteral("Date"), FieldType::Date, 0, {}}};
    t1.primaryKey = {QStringLiteral("Nom")};
    TableDef t2;
    t2.fileName = QStringLiteral("T2.db");
    t2.fields = {{QStringLiteral("N"), FieldType::AutoInc, 0, {}}, text("Naim", 30)};
    t2.primaryKey = {QStringLiteral("N")};
    return {t1, t2};
}

inline QList<TableDef> second() {
    QList<TableDef> defs = first();
    defs[0].fields[1].name = QStringLiteral("Fio");
    defs[0].fields << text("Adres", 100);
    defs[0].indexes = {{QStringLiteral("fio"), {QStringLiteral("Fio")}}};
    defs[1].fields << text("Tel", 12);
    for (TableDef& d : defs)
        d.layout = 2;
    return defs;
}

inline QList<LayoutStep> steps() {
    return {
        {2,
         QStringLiteral("T1: Fam named Fio, Adres and an index by Fio; T2: Tel"),
         {{QStringLiteral("T1.db"), {QStringLiteral("ALTER TABLE \"T1.db\" RENAME COLUMN Fam TO Fio")}}}}};
}

} // namespace layouts
