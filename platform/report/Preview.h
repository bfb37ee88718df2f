#pragma once
// The preview of a report template, the operation every print button performs: opens the preview
// window, runs the report into it, and returns only when the window has been closed. The main window
// and every other window stay usable meanwhile.
//
// A template without a report dataset (a card, a letter) prints the current record with its present
// values, unsaved ones included, and saves or moves nothing. A register's dataset has its pending
// record settled first (saved when it holds changes, dropped when not): a save that fails throws its
// error and opens no window. The run leaves the dataset on its last record.

namespace report {

class ReportTemplate;

void previewReport(ReportTemplate& t);

} // namespace report
