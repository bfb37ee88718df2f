#include "PrintButtons.h"

#include "Preview.h"
#include "TQR4.h"
#include "TQR5.h"
#include "TQR6.h"
#include "TQR7.h"
#include "Table.h"

namespace reports {

namespace {

void previewRegister(report::ReportTemplate& t, Table& journal) {
    // The run settles the journal when it moves to the first record; settling here already means a
    // refused save is reported before any preview window comes up. A template still in its run is left
    // alone, as the preview itself would.
    if (!t.running()) journal.settle();
    report::previewReport(t);
}

} // namespace

void previewLetterCard(TQR4& QR4) {
    report::previewReport(QR4);
}
void previewDecreeCard(TQR5& QR5) {
    report::previewReport(QR5);
}
void previewLettersRegister(TQR6& QR6) {
    previewRegister(QR6, QR6.journal);
}
void previewDecreeRegister(TQR7& QR7) {
    previewRegister(QR7, QR7.journal);
}

} // namespace reports
