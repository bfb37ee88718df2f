#pragma once
// The register of the letters, applications and complaints under control, over Query3.

#include "ReportTemplate.h"

class TDM;

class TQR13 : public report::ReportTemplate {
    Q_OBJECT
public:
    explicit TQR13(TDM& dm);
};
