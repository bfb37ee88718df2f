#include "TQR11.h"

#include "ControlRegister.h"
#include "TDM.h"

using namespace report;

TQR11::TQR11(TDM& dm)
    : ReportTemplate(QStringLiteral("QR11")) {
    Query& q = dm.Query2;
    const ReportFont d = times(8);
    // clang-format off
    Band detailBand = band("QRBand2", BandKind::Detail, 10.6, {
        fieldRichText("QRDBRichText1", &q, "Fabula", 63.5, 0.0, 125.1, 10.8, d),
        fieldText("QRDBText2", &q, "Nom",            0.0,  2.1, 6.4,   4.5,  d),
        fieldText("QRDBText3", &q, "Date",           19.1, 2.1, 6.1,   4.5,  d),
        fieldText("QRDBText4", &q, "Arh",            40.2, 2.1, 5.0,   4.5,  d),
    });
    // clang-format on
    setDrawingOrder(detailBand.elements, {"QRDBText2", "QRDBText3", "QRDBText4", "QRDBRichText1"});
    controlregister::setUp(*this, q,
                           controlregister::executorTitle(
                               q, QStringLiteral("Реестр неисполненных документов"), 59.3, 68.3, 158.8),
                           std::move(detailBand));
}
