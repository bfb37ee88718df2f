#include "TQR7.h"

#include "ElementRows.h"
#include "TDM.h"

using namespace rows;
using report::arial;
using report::Bold;

namespace {

// A blank font cell of the register tables: the bands' font.
const FontCell blank = report::inherited;

} // namespace

TQR7::TQR7(TDM& dm, QObject* parent)
    : report::ReportTemplate(QStringLiteral("QR7"), parent)
    , journal(dm.Table3) {
    dataset = &journal;
    pageSetup.orientation = QPageLayout::Landscape;

    // Heading, date of the run and column captions between two lines; page 1 only.
    // clang-format off
    std::vector<Element> heading = {
        label("QRLabel1", "ЖУРНАЛ", 127.0, 0.0, 24.1, 6.6, arial(16, Bold)),
        date("QRSysData1", 251.9, 2.1, 17.2, 4.5, arial(10)),
        label("QRLabel2", "регистрации постановлений,распоряжений  Губернатора, ", 86.8, 6.3, 113.2, 5.3, arial(11, Bold)),
        label("QRLabel13", "Главы администрации ", 116.4, 10.6, 45.5, 5.0, arial(11, Bold)),
        hline("QRShape1", 2.1, 16.9, 275.4, 2.4),
        label("QRLabel3", "№", 4.2, 19.1, 3.7, 4.5, blank),
        label("QRLabel4", "Дата", 12.7, 19.1, 7.1, 4.5, blank),
        label("QRLabel5", "№ адм", 25.4, 19.1, 9.8, 4.5, blank),
        label("QRLabel6", "Дата адм", 38.1, 19.1, 13.2, 4.5, blank),
        label("QRLabel8", "Тип документа", 59.3, 19.1, 20.4, 4.5, blank),
        label("QRLabel9", "Краткое содержание", 143.9, 19.1, 28.6, 4.5, blank),
        label("QRLabel10", "Кому отписано", 222.2, 19.1, 20.9, 4.5, blank),
        label("QRLabel12", "Архив", 245.5, 19.1, 9.0, 4.5, blank),
        label("QRLabel7", "№ исх", 266.7, 19.1, 9.3, 4.5, blank),
        hline("QRShape2", 2.1, 23.3, 275.4, 2.4),
    };
    // clang-format on
    report::setDrawingOrder(
        heading, rows::order("QRLabel1 QRLabel2 QRShape1 QRSysData1 QRLabel3 QRLabel4 QRLabel5 QRLabel6 "
                             "QRShape2 QRLabel8 QRLabel9 QRLabel10 QRLabel12 QRLabel13 QRLabel7"));
    title = report::band(QStringLiteral("QRBand1"), report::BandKind::Title, 26.2, std::move(heading));
    title->font = arial(8);

    // One journal record and the line under it.
    // clang-format off
    std::vector<Element> record = {
        field("QRDBText1", &journal, "Nom", 2.1, 0.0, 5.8, 4.5, blank),
        field("QRDBText2", &journal, "Date", 10.6, 0.0, 6.1, 4.5, blank),
        field("QRDBText3", &journal, "Nom_a", 25.4, 0.0, 9.0, 4.5, blank),
        field("QRDBText4", &journal, "Date_a", 38.1, 0.0, 9.3, 4.5, blank),
        field("QRDBText6", &journal, "Tip", 55.0, 0.0, 4.0, 4.5, blank),
        richField("QRDBRichText1", &journal, "Fabula", 91.0, 0.0, 135.7, 10.8, arial(6)),
        field("QRDBText7", &journal, "Isp", 226.5, 0.0, 4.0, 4.5, blank),
        field("QRDBText9", &journal, "Arh", 243.4, 0.0, 5.0, 4.5, blank),
        field("QRDBText5", &journal, "Nom_isx", 268.8, 0.0, 11.1, 4.5, blank),
        hline("QRShape3", 2.1, 8.5, 275.4, 2.4),
    };
    // clang-format on
    report::setDrawingOrder(record, rows::order("QRDBText1 QRDBText2 QRDBText3 QRDBText4 QRDBText6 "
                                                "QRDBRichText1 QRDBText7 QRDBText9 QRShape3 QRDBText5"));
    detail = report::band(QStringLiteral("QRBand2"), report::BandKind::Detail, 10.6, std::move(record));
    detail.font = arial(8);
}
