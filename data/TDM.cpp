#include "TDM.h"

#include "DbError.h"
#include "Tables.h"

namespace {

// The SQL texts line by line exactly as stored, blanks included.
const QStringList query1Sql{QStringLiteral("SELECT Nom, J1.\"Date\", Date_org, Isp, Arh, Control, Nom_isx, "
                                           "Nom_a, Date_a, Rez_a, Nom_org, Fabula, Rez"),
                            QStringLiteral("FROM \"J1.DB\" J1"), QStringLiteral("WHERE (Control<=:D);")};
const QStringList query2Sql{QStringLiteral("SELECT Nom, J1.\"Date\", Nom_a, Date_a, Rez_a, Nom_org, "
                                           "Date_org, Fabula, Isp, Rez, Arh, Control, Nom_isx"),
                            QStringLiteral("FROM \"J1.DB\" J1"), QStringLiteral("WHERE  (Isp=:I) and"),
                            QStringLiteral("                (Control<=:D);  ")};
const QStringList query3Sql{QStringLiteral("SELECT Nom, J2.\"Date\", Nom_a, Date_a, Rez_a, Nom_org, "
                                           "Date_org, Fabula, Isp, Rez, Arh, Control, Nom_isx"),
                            QStringLiteral("FROM \"J2.DB\" J2"), QStringLiteral("WHERE (Control<=:K);")};
const QStringList query5Sql{QStringLiteral("SELECT Nom, J2.\"Date\", Nom_a, Date_a, Rez_a, Nom_org, "
                                           "Date_org, Fabula, Isp, Rez, Arh, Control, Nom_isx"),
                            QStringLiteral("FROM \"J2.DB\" J2"), QStringLiteral("WHERE (Isp=:I) and"),
                            QStringLiteral("     (Control<=:D);")};
const QStringList query6Sql{
    QStringLiteral("SELECT Nom, J3.\"Date\", Nom_a, Date_a, Tip, Fabula, Isp, Arh, Control, Nom_isx"),
    QStringLiteral("FROM \"J3.DB\" J3"), QStringLiteral("WHERE(Control<=:D);")};
const QStringList query7Sql{
    QStringLiteral("SELECT Nom, J3.\"Date\", Nom_a, Date_a, Tip, Fabula, Isp, Arh, Control, Nom_isx"),
    QStringLiteral("FROM \"J3.DB\" J3"), QStringLiteral("WHERE (Isp=:I) and"),
    QStringLiteral("               (Control<=:D);")};

// The declared result fields: the selected columns in the order selected, typed as in their table.
QList<FieldDef> resultFields(const TableDef& table, const QStringList& line) {
    QList<FieldDef> defs;
    for (const QString& name : line) {
        const FieldDef* field = table.find(name);
        if (!field)
            throw DbError(QStringLiteral("Поле «%1» не найдено в таблице «%2»").arg(name, table.fileName));
        defs << *field;
    }
    return defs;
}

const QStringList controlColumns{"Nom",    "Date", "Nom_a", "Date_a", "Rez_a",   "Nom_org", "Date_org",
                                 "Fabula", "Isp",  "Rez",   "Arh",    "Control", "Nom_isx"};
const QStringList decreeColumns{"Nom",    "Date", "Nom_a", "Date_a",  "Tip",
                                "Fabula", "Isp",  "Arh",   "Control", "Nom_isx"};

void setUp(Query& query, const QStringList& sql, const TableDef& table) {
    query.setSql(sql);
    query.setTables({table});
}

} // namespace

TDM::TDM(const QString& folder, QObject* parent)
    : QObject(parent)
    , database(folder)
    , Table3(QStringLiteral("Table3"), database, tables::decrees())
    , Table2(QStringLiteral("Table2"), database, tables::letters())
    , Table4(QStringLiteral("Table4"), database, tables::executors())
    , Table5(QStringLiteral("Table5"), database, tables::curators())
    , Table6(QStringLiteral("Table6"), database, tables::outgoing())
    , Table7(QStringLiteral("Table7"), database, tables::documentTypes())
    , Table8(QStringLiteral("Table8"), database, tables::organisations())
    , Query1(QStringLiteral("Query1"), database)
    , Query2(QStringLiteral("Query2"), database)
    , Query3(QStringLiteral("Query3"), database)
    , Query5(QStringLiteral("Query5"), database)
    , Query6(QStringLiteral("Query6"), database)
    , Query7(QStringLiteral("Query7"), database) {
    setObjectName(QStringLiteral("DM"));
    setUp(Query1, query1Sql, tables::adminJournal());
    setUp(Query2, query2Sql, tables::adminJournal());
    setUp(Query3, query3Sql, tables::letters());
    setUp(Query5, query5Sql, tables::letters());
    setUp(Query6, query6Sql, tables::decrees());
    setUp(Query7, query7Sql, tables::decrees());
    Query5.setFieldDefsDeclared(resultFields(tables::letters(), controlColumns));
    Query6.setFieldDefsDeclared(resultFields(tables::decrees(), decreeColumns));
    Query7.setFieldDefsDeclared(resultFields(tables::decrees(), decreeColumns));
    for (Table* t : {&Table3, &Table2, &Table4, &Table5, &Table6, &Table7, &Table8})
        t->open();
}

TDM::~TDM() {
    // A pending edit or insert is discarded, not posted.
    for (Query* q : {&Query1, &Query2, &Query3, &Query5, &Query6, &Query7})
        q->close();
    for (Table* t : {&Table3, &Table2, &Table4, &Table5, &Table6, &Table7, &Table8})
        t->close();
}
