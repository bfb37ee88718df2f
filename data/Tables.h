#pragma once
// The eight table files of the database folder: fields in declared order, sizes, masks and indexes.

#include "TableDef.h"

namespace tables {

inline const QString dateMask = QStringLiteral("90\\.90\\.\\2\\000;1;_");

TableDef decrees();       // J3.db, the decree journal
TableDef letters();       // J2.db, the letters journal
TableDef outgoing();      // Icx.DB, the outgoing register
TableDef executors();     // Isp.db
TableDef curators();      // Rez.db
TableDef documentTypes(); // Tip.db
TableDef organisations(); // Org.db
TableDef adminJournal();  // J1.DB, read only by the control queries
QList<TableDef> all();

} // namespace tables
