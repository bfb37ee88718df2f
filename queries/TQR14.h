#pragma once
// The register of the letters under control of one executor, over Query5.

#include "ReportTemplate.h"

class TDM;

class TQR14 : public report::ReportTemplate {
    Q_OBJECT
public:
    explicit TQR14(TDM& dm);
};
