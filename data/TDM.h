#pragma once
// The data module: every dataset, data source and query of the program, opened once over the database
// folder and kept until the end.

#include "DataSource.h"
#include "Database.h"
#include "Query.h"
#include "Table.h"

#include <QObject>

class TDM : public QObject {
    Q_OBJECT
public:
    // Opens the seven tables; fails, leaving the folder as it was, when one cannot be opened.
    explicit TDM(const QString& folder, QObject* parent = nullptr);
    ~TDM() override;

    Database database;

    Table Table3; // J3.db, decree journal
    Table Table2; // J2.db, letters journal
    Table Table4; // Isp.db, executors
    Table Table5; // Rez.db, curators
    Table Table6; // Icx.DB, outgoing register
    Table Table7; // Tip.db, document types
    Table Table8; // Org.db, organisations

    DataSource DataSource3{QStringLiteral("DataSource3"), &Table3};
    DataSource DataSource2{QStringLiteral("DataSource2"), &Table2};
    DataSource DataSource4{QStringLiteral("DataSource4"), &Table4};
    DataSource DataSource5{QStringLiteral("DataSource5"), &Table5};
    DataSource DataSource6{QStringLiteral("DataSource6"), &Table6};
    DataSource DataSource7{QStringLiteral("DataSource7"), &Table7};
    DataSource DataSource8{QStringLiteral("DataSource8"), &Table8};

    Query Query1; // J1.DB under control by date
    Query Query2; // J1.DB under control by executor and date
    Query Query3; // J2.DB under control by date
    Query Query5; // J2.DB under control by executor and date
    Query Query6; // J3.DB under control by date
    Query Query7; // J3.DB under control by executor and date
};
