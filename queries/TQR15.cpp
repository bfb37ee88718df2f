#include "TQR15.h"

#include "ControlRegister.h"
#include "TDM.h"

using namespace report;

TQR15::TQR15(TDM& dm)
    : ReportTemplate(QStringLiteral("QR15")) {
    Query& q = dm.Query6;
    controlregister::setUp(
        *this, q,
        controlregister::plainTitle(
            QStringLiteral("Реестр неисполненных Решений Совета города и  Распоряжений Главы города"), 27.5,
            143.4),
        controlregister::journalColumns(q));
}
