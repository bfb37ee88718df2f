#pragma once
// The preview of a report template, the operation every print button performs: opens the preview
// window, runs the report into it, and returns only when the window has been closed. The main window
// and every other window stay usable meanwhile.

namespace report {

class ReportTemplate;

void previewReport(ReportTemplate& t);

} // namespace report
