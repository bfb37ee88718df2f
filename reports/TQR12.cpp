#include "TQR12.h"

#include "ElementRows.h"
#include "TDM.h"

using namespace rows;
using report::arial;
using report::times;

TQR12::TQR12(TDM& dm, QObject* parent)
    : report::ReportTemplate(QStringLiteral("QR12"), parent)
    , outgoing(dm.Table6) {
    dataset = &outgoing;
    Table* t = &outgoing;

    // The title and the date of the run; page 1 only. The date takes the report font.
    // clang-format off
    std::vector<Element> heading = {
        date("QRSysData1", 158.8, 0.0, 9.5, 4.5, report::inherited),
        label("QRLabel1", "Реестр исходящих документов", 61.4, 2.1, 66.1, 6.1, times(14)),
    };
    // clang-format on
    title = report::band(QStringLiteral("QRBand1"), report::BandKind::Title, 11.4, std::move(heading));

    // One outgoing record. A value runs on past its box to the right; the later elements paint their
    // boxes white over it, so a long organisation name is covered by the telephone and then the
    // executor.
    // clang-format off
    std::vector<Element> record = {
        field("QRDBText1", t, "Nom_icx", 0.0, 0.0, 11.1, 4.5, arial(8)),
        field("QRDBText2", t, "Date", 12.7, 0.0, 6.1, 4.5, arial(8)),
        field("QRDBText3", t, "Naim", 33.9, 0.0, 6.4, 4.5, arial(8)),
        field("QRDBText5", t, "Isp", 146.1, 0.0, 4.0, 4.5, arial(8)),
        field("QRDBText4", t, "N_tel", 167.2, 0.0, 6.6, 4.5, arial(8)),
    };
    // clang-format on
    report::setDrawingOrder(record, rows::order("QRDBText1 QRDBText2 QRDBText3 QRDBText4 QRDBText5"));
    detail = report::band(QStringLiteral("QRBand2"), report::BandKind::Detail, 6.4, std::move(record));
}
