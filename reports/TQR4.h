#pragma once
// QR4, the letter control card: on one A4 sheet, the executor card and three co-executor cards for the
// current record of the letters journal, as that record stands (typed values included).

#include "ReportTemplate.h"

class TDM;
class Table;

class TQR4 : public report::ReportTemplate {
    Q_OBJECT
public:
    explicit TQR4(TDM& dm, QObject* parent = nullptr);

    Table& journal; // Table2
};
