#include "TQR4.h"

#include "ControlCardSheet.h"
#include "TDM.h"

TQR4::TQR4(TDM& dm, QObject* parent)
    : report::ReportTemplate(QStringLiteral("QR4"), parent)
    , journal(dm.Table2) {
    // The letter card is the shared sheet as it stands.
    controlcard::Differences letter;
    letter.applicantLinesLast = true;
    controlcard::buildSheet(*this, &journal, letter);
}
