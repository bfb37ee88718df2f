#pragma once
// The register of the decrees under control, over Query6.

#include "ReportTemplate.h"

class TDM;

class TQR15 : public report::ReportTemplate {
    Q_OBJECT
public:
    explicit TQR15(TDM& dm);
};
