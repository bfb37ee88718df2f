#include "TQR14.h"

#include "ControlRegister.h"
#include "TDM.h"

using namespace report;

TQR14::TQR14(TDM& dm)
    : ReportTemplate(QStringLiteral("QR14")) {
    Query& q = dm.Query5;
    const ReportFont d = times(8);
    // clang-format off
    Band detailBand = band("QRBand2", BandKind::Detail, 10.6, {
        fieldText("QRDBText2", &q, "Nom",            0.0,   0.0, 6.4,   4.5,  d),
        fieldText("QRDBText3", &q, "Date",           14.8,  0.0, 6.1,   4.5,  d),
        fieldText("QRDBText4", &q, "Arh",            33.9,  0.0, 5.0,   4.5,  d),
        fieldRichText("QRDBRichText1", &q, "Fabula", 55.0,  0.0, 101.9, 10.8, d),
        fieldText("QRDBText5", &q, "Nom_org",        160.9, 0.0, 11.6,  4.5,  arial(8)),
    });
    // clang-format on
    setDrawingOrder(detailBand.elements,
                    {"QRDBText2", "QRDBText3", "QRDBText4", "QRDBRichText1", "QRDBText5"});
    controlregister::setUp(
        *this, q,
        controlregister::executorTitle(q, QStringLiteral("Реестр неисполненных жалоб,писем граждан"), 50.8,
                                       87.0, 158.8),
        std::move(detailBand));
}
