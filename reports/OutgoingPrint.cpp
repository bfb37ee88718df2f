#include "OutgoingPrint.h"

#include "Preview.h"
#include "TQR12.h"
#include "TQR2.h"
#include "Table.h"

namespace reports {

void previewOutgoingLetter(TQR2& QR2) {
    report::previewReport(QR2);
}

void previewOutgoingRegister(TQR12& QR12) {
    // The run settles the register when it moves to the first record; settling here already means a
    // refused save is reported before any preview window comes up. A template still in its run is left
    // alone, as the preview itself would.
    if (!QR12.running()) QR12.outgoing.settle();
    report::previewReport(QR12);
}

} // namespace reports
