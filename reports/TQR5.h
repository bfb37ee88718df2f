#pragma once
// QR5, the decree control card: the sheet of the letter card for the current record of the decree
// journal, with the document type, unlabelled, in the place of the applicant.

#include "ReportTemplate.h"

class TDM;
class Table;

class TQR5 : public report::ReportTemplate {
    Q_OBJECT
public:
    explicit TQR5(TDM& dm, QObject* parent = nullptr);

    Table& journal; // Table3
};
