#include "TQR16.h"

#include "ControlRegister.h"
#include "TDM.h"

using namespace report;

TQR16::TQR16(TDM& dm)
    : ReportTemplate(QStringLiteral("QR16")) {
    Query& q = dm.Query7;
    const ReportFont d = times(8);
    // clang-format off
    Band detailBand = band("QRBand2", BandKind::Detail, 12.7, {
        fieldText("QRDBText2", &q, "Nom",            0.0,  0.0, 6.4,   4.5,  d),
        fieldText("QRDBText3", &q, "Date",           14.8, 0.0, 6.1,   4.5,  d),
        fieldText("QRDBText4", &q, "Arh",            33.9, 0.0, 5.0,   4.5,  d),
        fieldRichText("QRDBRichText1", &q, "Fabula", 50.8, 0.0, 137.8, 10.8, d),
    });
    // clang-format on
    setDrawingOrder(detailBand.elements, {"QRDBText2", "QRDBText3", "QRDBText4", "QRDBRichText1"});
    controlregister::setUp(
        *this, q,
        controlregister::executorTitle(
            q, QStringLiteral("Реестр неисполненных Решений Совета города и Главы администрации"), 23.3,
            138.9, 165.1),
        std::move(detailBand));
}
