#include "TQR5.h"

#include "ControlCardSheet.h"
#include "ElementRows.h"
#include "TDM.h"

using namespace rows;
using report::times;

TQR5::TQR5(TDM& dm, QObject* parent)
    : report::ReportTemplate(QStringLiteral("QR5"), parent)
    , journal(dm.Table3) {
    controlcard::Differences decree;
    // A decree has no applicant: the "заявитель" labels go, and the document type takes the applicant
    // field's place on every card, 19.1 mm from the card's left border.
    decree.absent = rows::order("QRLabel49 QRLabel50 QRLabel51 QRLabel52");
    // clang-format off
    decree.replaced = {
        field("QRDBText6", &journal, "Tip", 21.2, 16.9, 5.6, 5.3, times(12)),    // executor card, band
        field("QRDBText4", &journal, "Tip", 127.0, 27.5, 5.6, 5.3, times(12)),   // co-executor card 1, page
        field("QRDBText18", &journal, "Tip", 31.8, 167.2, 5.6, 5.3, times(12)),  // co-executor card 2, page
        field("QRDBText26", &journal, "Tip", 127.0, 167.2, 5.6, 5.3, times(12)), // co-executor card 3, page
    };
    // clang-format on
    decree.applicantLinesLast = false; // each card draws its type right after its title
    controlcard::buildSheet(*this, &journal, decree);
}
