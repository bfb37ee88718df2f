#include "ControlRegister.h"

#include "Query.h"

using namespace report;

namespace controlregister {

void setUp(ReportTemplate& t, Query& query, Band title, Band detail) {
    t.pageSetup.orientation = QPageLayout::Portrait;
    t.dataset = &query;
    t.title = std::move(title);
    t.detail = std::move(detail);
}

Band executorTitle(Query& q, const QString& name, double nameLeft, double nameWidth, double dateLeft) {
    const ReportFont f = times(10);
    // clang-format off
    Band b = band("QRBand1", BandKind::Title, 15.6, {
        systemDate("QRSysData1",                                   dateLeft, 0.0, 9.0,       4.5, f),
        label("QRLabel1", name,                                    nameLeft, 2.1, nameWidth, 5.3, times(12, Bold)),
        label("QRLabel2", QStringLiteral("Исполнитель"),           76.2,     8.5, 19.3,      4.5, f),
        fieldText("QRDBText1", &q, "Isp",                          97.4,     8.5, 4.8,       4.5, f),
    });
    // clang-format on
    setDrawingOrder(b.elements, {"QRLabel1", "QRDBText1", "QRSysData1", "QRLabel2"});
    return b;
}

Band plainTitle(const QString& name, double nameLeft, double nameWidth) {
    const ReportFont f = times(12);
    // clang-format off
    Band b = band("QRBand1", BandKind::Title, 10.6, {
        systemDate("QRSysData1",       167.2,    0.0, 8.2,       4.5, arial(8)),
        label("QRLabel1", name,        nameLeft, 2.1, nameWidth, 5.3, f),
    });
    // clang-format on
    setDrawingOrder(b.elements, {"QRLabel1", "QRSysData1"});
    return b;
}

Band journalColumns(Query& q) {
    // Every element but the summary takes the band's own font.
    // clang-format off
    Band b = band("QRBand2", BandKind::Detail, 13.5, {
        fieldText("QRDBText1", &q, "Nom",             0.0,   0.0, 5.8,  4.5),
        fieldText("QRDBText2", &q, "Date",            14.8,  0.0, 6.1,  4.5),
        fieldText("QRDBText3", &q, "Nom_a",           33.9,  0.0, 9.0,  4.5),
        fieldText("QRDBText4", &q, "Date_a",          48.7,  0.0, 9.3,  4.0),
        fieldRichText("QRDBRichText1", &q, "Fabula",  72.0,  0.0, 84.9, 13.0, arial(8)),
        fieldText("QRDBText5", &q, "Isp",             158.8, 0.0, 4.0,  4.0),
        fieldText("QRDBText6", &q, "Arh",             173.6, 0.0, 5.0,  4.0),
    });
    // clang-format on
    b.font = arial(8);
    setDrawingOrder(b.elements, {"QRDBText1", "QRDBText2", "QRDBText3", "QRDBText4", "QRDBText5",
                                 "QRDBRichText1", "QRDBText6"});
    return b;
}

} // namespace controlregister
