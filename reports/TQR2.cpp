#include "TQR2.h"

#include "ElementRows.h"
#include "TDM.h"

using namespace rows;
using report::arial;
using report::Italic;
using report::times;
using report::Underline;

namespace {

// A blank font cell of the letter: the band's font, Times New Roman 14.
const FontCell blank = report::inherited;

} // namespace

TQR2::TQR2(TDM& dm, QObject* parent)
    : report::ReportTemplate(QStringLiteral("QR2"), parent)
    , outgoing(dm.Table6) {
    // No report dataset: the band prints once, over the current outgoing record.
    Table* t = &outgoing;
    // clang-format off
    std::vector<Element> letter = {
        label("QRLabel3", "АДМИНИСТРАЦИЯ ЯРВЕЛЬСКОГО РАЙОНА", 42.3, 4.2, 120.1, 6.4, times(16)),
        label("QRLabel4", "Тальвинской области", 80.4, 12.7, 43.1, 6.4, times(16)),
        label("QRLabel1", "623100, Тальвинская обл., г. Ярвельск, ул. Советская, 1; тел. (34370) 2-11-05; adm@jarvelsk.ru", 23.3, 27.5, 155.3, 4.5, arial(9, Italic)),
        hline("QRShape1", 0.0, 33.9, 190.8, 2.4),
        label("QRLabel2", "№", 19.1, 40.2, 5.0, 5.8, times(14, Underline)),
        field("QRDBText1", t, "Nom_icx", 25.4, 40.2, 18.5, 5.8, times(14, Underline)),
        field("QRDBText4", t, "Date", 129.1, 40.2, 9.3, 5.8, times(14, Underline)),
        richField("QRDBRichText2", t, "Adres", 105.8, 52.9, 82.8, 38.4, blank),
        richField("QRDBRichText1", t, "Fabula", 4.2, 91.0, 184.4, 101.9, blank),
        richField("QRDBRichText3", t, "Doljn", 6.4, 228.6, 99.7, 13.0, blank),
        field("QRDBText2", t, "Fam", 152.4, 235.0, 9.0, 5.8, blank),
        field("QRDBText3", t, "Isp", 6.4, 251.9, 6.6, 5.8, blank),
        field("QRDBText5", t, "N_tel", 6.4, 260.4, 10.8, 5.8, blank),
    };
    // clang-format on
    // Only the addressee and the content boxes overlap, and rich texts paint no background: the
    // elements are drawn in the order of the table.
    detail = report::band(QStringLiteral("QRBand1"), report::BandKind::Detail, 276.0, std::move(letter));
    detail.font = times(14);
}
