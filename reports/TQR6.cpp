#include "TQR6.h"

#include "ElementRows.h"
#include "TDM.h"

using namespace rows;
using report::arial;
using report::Bold;

namespace {

// A blank font cell of the register tables: the bands' font.
const FontCell blank = report::inherited;

} // namespace

TQR6::TQR6(TDM& dm, QObject* parent)
    : report::ReportTemplate(QStringLiteral("QR6"), parent)
    , journal(dm.Table2) {
    dataset = &journal;
    pageSetup.orientation = QPageLayout::Landscape;

    // Heading, date of the run and column captions between two lines; page 1 only.
    // clang-format off
    std::vector<Element> heading = {
        label("QRLabel1", "ЖУРНАЛ", 131.2, 2.1, 24.1, 6.6, arial(16, Bold)),
        date("QRSysData1", 256.1, 2.1, 9.5, 4.5, arial(10)),
        label("QRLabel2", "регистрации писем, заявлений,жалоб граждан  ", 99.5, 8.5, 101.3, 5.3, arial(12, Bold)),
        hline("QRShape1", 2.1, 16.9, 273.3, 2.4),
        label("QRLabel3", "№", 4.2, 19.1, 3.7, 4.5, blank),
        label("QRLabel4", "Дата", 12.7, 19.1, 7.1, 4.5, blank),
        label("QRLabel5", "№ адм", 27.5, 19.1, 9.8, 4.5, blank),
        label("QRLabel6", "Дата адм", 40.2, 19.1, 13.2, 4.5, blank),
        label("QRLabel7", "ФИО", 65.6, 19.1, 6.9, 4.5, blank),
        label("QRLabel9", "Краткое содержание", 118.5, 19.1, 28.6, 4.5, blank),
        label("QRLabel10", "Кому отписано", 199.0, 19.1, 20.9, 4.5, blank),
        label("QRLabel11", "Куратор", 222.2, 19.1, 11.6, 4.5, blank),
        label("QRLabel12", "Архив", 243.4, 19.1, 9.0, 4.5, blank),
        label("QRLabel13", "№ исх", 260.4, 19.1, 9.3, 4.5, blank),
        hline("QRShape2", 2.1, 23.3, 273.3, 2.4),
    };
    // clang-format on
    report::setDrawingOrder(
        heading, rows::order("QRLabel1 QRLabel2 QRShape1 QRSysData1 QRLabel3 QRLabel4 QRLabel5 QRLabel6 "
                             "QRShape2 QRLabel7 QRLabel9 QRLabel10 QRLabel11 QRLabel12 QRLabel13"));
    title = report::band(QStringLiteral("QRBand1"), report::BandKind::Title, 26.2, std::move(heading));
    title->font = arial(8);

    // One journal record and the line under it.
    // clang-format off
    std::vector<Element> record = {
        field("QRDBText1", &journal, "Nom", 2.1, 0.0, 5.8, 4.5, blank),
        field("QRDBText2", &journal, "Date", 10.6, 0.0, 6.1, 4.5, blank),
        field("QRDBText3", &journal, "Nom_a", 27.5, 0.0, 9.0, 4.5, blank),
        field("QRDBText4", &journal, "Date_a", 40.2, 0.0, 9.3, 4.5, blank),
        field("QRDBText5", &journal, "Zaiav", 59.3, 0.0, 7.4, 4.5, blank),
        richField("QRDBRichText1", &journal, "Fabula", 95.2, 0.0, 101.9, 10.8, arial(8)),
        field("QRDBText7", &journal, "Isp", 199.0, 0.0, 4.0, 4.5, blank),
        field("QRDBText8", &journal, "Kurator", 222.2, 0.0, 9.8, 4.5, blank),
        field("QRDBText9", &journal, "Arh", 241.3, 0.0, 5.0, 4.5, blank),
        field("QRDBText10", &journal, "Nom_isx", 262.5, 0.0, 11.1, 4.5, blank),
        hline("QRShape3", 2.1, 10.6, 273.3, 2.4),
    };
    // clang-format on
    report::setDrawingOrder(record,
                            rows::order("QRDBText1 QRDBText2 QRDBText3 QRDBText4 QRDBText5 QRDBRichText1 "
                                        "QRDBText7 QRDBText8 QRDBText9 QRShape3 QRDBText10"));
    detail = report::band(QStringLiteral("QRBand2"), report::BandKind::Detail, 12.7, std::move(record));
    detail.font = arial(8);
}
