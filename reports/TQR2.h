#pragma once
// QR2, the outgoing letter: one A4 sheet with the letter form of the current outgoing record (Table6) as
// that record stands, typed values included: heading, address line, rule, number and date, addressee,
// content, the signer's position and surname, and the executor with the telephone at the foot.

#include "ReportTemplate.h"

class TDM;
class Table;

class TQR2 : public report::ReportTemplate {
    Q_OBJECT
public:
    explicit TQR2(TDM& dm, QObject* parent = nullptr);

    Table& outgoing; // Table6, read but never moved
};
