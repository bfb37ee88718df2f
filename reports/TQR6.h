#pragma once
// QR6, the letters register: every record of the letters journal (Table2), one line each, in the order of
// its current index, on landscape sheets; the run leaves the journal on its last record.

#include "ReportTemplate.h"

class TDM;
class Table;

class TQR6 : public report::ReportTemplate {
    Q_OBJECT
public:
    explicit TQR6(TDM& dm, QObject* parent = nullptr);

    Table& journal; // Table2
};
