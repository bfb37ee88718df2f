#pragma once
// The register of the administration documents under control of one executor, over Query2.

#include "ReportTemplate.h"

class TDM;

class TQR11 : public report::ReportTemplate {
    Q_OBJECT
public:
    explicit TQR11(TDM& dm);
};
