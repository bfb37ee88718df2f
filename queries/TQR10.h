#pragma once
// The register of the administration documents under control, over Query1: number, date, executor,
// summary and archive number of each document whose control date has come.

#include "ReportTemplate.h"

class TDM;

class TQR10 : public report::ReportTemplate {
    Q_OBJECT
public:
    explicit TQR10(TDM& dm);
};
