#pragma once
// QR7, the decree register: every record of the decree journal (Table3), one line each, in the order of
// its current index, on landscape sheets; the run leaves the journal on its last record.

#include "ReportTemplate.h"

class TDM;
class Table;

class TQR7 : public report::ReportTemplate {
    Q_OBJECT
public:
    explicit TQR7(TDM& dm, QObject* parent = nullptr);

    Table& journal; // Table3
};
