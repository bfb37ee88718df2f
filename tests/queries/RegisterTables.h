#pragma once
// The six registers of documents under control as they are designed: band heights, the fonts
// that blank cells stand for, drawing orders and the element tables, copied row by row.

#include "ReportFont.h"

struct RegisterTable {
    const char* name;
    const char* journal; // table file of the rows
    bool byExecutor;
    double titleHeight, detailHeight;
    report::ReportFont titleBlank, detailBlank, detailBand;
    const char* titleOrder;
    const char* detailOrder;
    const char* titleRows;
    const char* detailRows;
};

const RegisterTable& registerTable(const char* name);
extern const RegisterTable registerTables[6];
