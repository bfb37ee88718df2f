#include "TQR13.h"

#include "ControlRegister.h"
#include "TDM.h"

using namespace report;

TQR13::TQR13(TDM& dm)
    : ReportTemplate(QStringLiteral("QR13")) {
    Query& q = dm.Query3;
    controlregister::setUp(
        *this, q,
        controlregister::plainTitle(
            QStringLiteral("Реестр неисполненных писем ,заявлений ,обращений граждан"), 36.0, 113.0),
        controlregister::journalColumns(q));
}
