#include "Tables.h"

#include "LayoutSteps.h"

namespace tables {
namespace {

FieldDef str(const char* name, int size) {
    return {QString::fromLatin1(name), FieldType::String, size, {}};
}
FieldDef date(const char* name) {
    return {QString::fromLatin1(name), FieldType::Date, 0, dateMask};
}
FieldDef memo(const char* name, int size) {
    return {QString::fromLatin1(name), FieldType::Memo, size, {}};
}
FieldDef autoInc(const char* name) {
    return {QString::fromLatin1(name), FieldType::AutoInc, 0, {}};
}

// Every definition is of the current layout.
TableDef table(const char* fileName) {
    TableDef t;
    t.fileName = QString::fromLatin1(fileName);
    t.layout = layoutVersion();
    return t;
}

// The control queries select a journal's records by control date, or by executor and control date.
const QList<IndexDef> controlIndexes{
    {QStringLiteral("control"), {QStringLiteral("Control")}},
    {QStringLiteral("isp_control"), {QStringLiteral("Isp"), QStringLiteral("Control")}}};

// The journals' number may start again each year: the key is the number with its date.
const QStringList journalKey{QStringLiteral("Nom"), QStringLiteral("Date")};

} // namespace

TableDef decrees() {
    TableDef t = table("J3.db");
    t.fields = {str("Nom", 15),    date("Date"),        str("Nom_a", 15),       date("Date_a"),
                str("Tip", 25),    memo("Fabula", 200), str("Isp", 25),         str("Arh", 15),
                date("Control"),   str("Nom_isx", 15),  str("Tip_control", 15), str("Isp1", 25),
                str("Isp2", 25),   str("Isp3", 25),     str("Punkt", 10),       str("Punkt1", 10),
                str("Punkt2", 10), str("Punkt3", 10),   str("Kurator", 25)};
    t.primaryKey = journalKey;
    t.indexes = {{QStringLiteral("na"), {QStringLiteral("Nom_a")}}};
    t.valueIndexes = controlIndexes;
    return t;
}

TableDef letters() {
    TableDef t = table("J2.db");
    t.fields = {str("Nom", 15),      date("Date"),           str("Nom_a", 15),  date("Date_a"),
                memo("Fabula", 200), str("Isp", 25),         str("Arh", 15),    date("Control"),
                str("Nom_isx", 15),  str("Tip_control", 15), str("Isp1", 25),   str("Isp2", 25),
                str("Isp3", 25),     str("Punkt", 10),       str("Punkt1", 10), str("Punkt2", 10),
                str("Punkt3", 10),   str("Kurator", 25),     str("Zaiav", 25),  str("Adres_z", 100)};
    t.undeclared = {memo("Rez_a", 100), str("Nom_org", 25), str("Date_org", 75), memo("Rez", 100)};
    t.primaryKey = journalKey;
    t.indexes = {{QStringLiteral("na"), {QStringLiteral("Nom_a")}},
                 {QStringLiteral("Fam"), {QStringLiteral("Zaiav")}}};
    t.valueIndexes = controlIndexes;
    return t;
}

TableDef outgoing() {
    TableDef t = table("Icx.DB");
    t.fields = {str("Nom_icx", 15),  date("Date"),     memo("Adres", 200),
                memo("Fabula", 200), str("Fam", 30),   str("Isp", 30),
                memo("Doljn", 150),  str("N_tel", 12), str("Naim", 155)};
    t.primaryKey = {QStringLiteral("Nom_icx"), QStringLiteral("Date")};
    return t;
}

TableDef executors() {
    TableDef t = table("Isp.db");
    t.kept = true;
    t.fields = {autoInc("Nom"), str("Fio", 25)};
    t.primaryKey = {QStringLiteral("Nom")};
    return t;
}

TableDef curators() {
    TableDef t = table("Rez.db");
    t.kept = true;
    t.fields = {autoInc("Nom"), str("Fio_rez", 25)};
    t.primaryKey = {QStringLiteral("Nom")};
    return t;
}

TableDef documentTypes() {
    TableDef t = table("Tip.db");
    t.kept = true;
    t.fields = {str("Nazv", 25)};
    return t;
}

TableDef organisations() {
    TableDef t = table("Org.db");
    t.kept = true;
    t.fields = {autoInc("N"), str("Naim", 155), str("Adres", 155), str("Ryk", 25), str("Nom_tel", 12)};
    t.primaryKey = {QStringLiteral("N")};
    return t;
}

TableDef adminJournal() {
    TableDef t = table("J1.DB");
    t.fields = {str("Nom", 15),     date("Date"),       str("Nom_a", 15),    date("Date_a"),
                memo("Rez_a", 100), str("Nom_org", 25), str("Date_org", 75), memo("Fabula", 200),
                str("Isp", 25),     memo("Rez", 100),   str("Arh", 15),      date("Control"),
                str("Nom_isx", 15)};
    t.primaryKey = journalKey;
    t.valueIndexes = controlIndexes;
    return t;
}

QList<TableDef> all() {
    return {decrees(),  letters(),       outgoing(),      executors(),
            curators(), documentTypes(), organisations(), adminJournal()};
}

} // namespace tables
