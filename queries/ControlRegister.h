#pragma once
// What the six registers of documents under control share: portrait A4 over the query that a control
// query dialog has just run, a title band printed once and a detail band printed for every row; and the
// bands that several registers have alike, with their differences as arguments.

#include "ReportTemplate.h"

class Query;

namespace controlregister {

void setUp(report::ReportTemplate& t, Query& query, report::Band title, report::Band detail);

// The title of a register by executor (QR11, QR14, QR16): the date top right in Times New Roman 10, the
// register's name in Times New Roman 12 bold, and "Исполнитель" with the executor of the first row.
report::Band executorTitle(Query& query, const QString& name, double nameLeft, double nameWidth,
                           double dateLeft);

// The title of the letters and decree registers of all records (QR13, QR15): the date top right in
// Arial 8 and the register's name in Times New Roman 12.
report::Band plainTitle(const QString& name, double nameLeft, double nameWidth);

// The detail band of the letters and decree registers of all records (QR13, QR15).
report::Band journalColumns(Query& query);

} // namespace controlregister
