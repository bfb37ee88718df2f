#pragma once
// The register of the decrees under control of one executor, over Query7.

#include "ReportTemplate.h"

class TDM;

class TQR16 : public report::ReportTemplate {
    Q_OBJECT
public:
    explicit TQR16(TDM& dm);
};
