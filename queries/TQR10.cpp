#include "TQR10.h"

#include "ControlRegister.h"
#include "TDM.h"

using namespace report;

TQR10::TQR10(TDM& dm)
    : ReportTemplate(QStringLiteral("QR10")) {
    Query& q = dm.Query1;
    const ReportFont t = times(12, Bold);
    // clang-format off
    Band titleBand = band("QRBand1", BandKind::Title, 15.6, {
        label("QRLabel1", QStringLiteral("Неисполненные  входящие документы"), 55.0,  2.1, 75.1, 5.3, t),
        label("QRLabel2", QStringLiteral("по состоянию на"),                   67.7,  8.5, 31.8, 5.3, t),
        systemDate("QRSysData1",                                               101.6, 8.5, 11.6, 5.3, t),
    });
    // clang-format on
    setDrawingOrder(titleBand.elements, {"QRLabel1", "QRLabel2", "QRSysData1"});
    const ReportFont d = arial(8);
    // clang-format off
    Band detailBand = band("QRBand2", BandKind::Detail, 10.6, {
        fieldRichText("QRDBRichText1", &q, "Fabula", 44.5,  0.0, 116.7, 10.8, d),
        fieldText("QRDBText1", &q, "Nom",            0.0,   2.1, 5.8,   5.3,  d),
        fieldText("QRDBText3", &q, "Date",           8.5,   2.1, 6.1,   5.3,  d),
        fieldText("QRDBText2", &q, "Isp",            25.4,  2.1, 4.0,   5.3,  d),
        fieldText("QRDBText4", &q, "Arh",            163.0, 2.1, 5.0,   4.5,  d),
    });
    // clang-format on
    setDrawingOrder(detailBand.elements,
                    {"QRDBText1", "QRDBText2", "QRDBText3", "QRDBRichText1", "QRDBText4"});
    controlregister::setUp(*this, q, std::move(titleBand), std::move(detailBand));
}
