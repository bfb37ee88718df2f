#pragma once
// QR12, the printed outgoing register: a title with the date of printing, then one line for every
// outgoing record (Table6) in the order of its primary index; the run leaves Table6 on its last record.

#include "ReportTemplate.h"

class TDM;
class Table;

class TQR12 : public report::ReportTemplate {
    Q_OBJECT
public:
    explicit TQR12(TDM& dm, QObject* parent = nullptr);

    Table& outgoing; // Table6
};
