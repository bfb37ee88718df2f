#pragma once
// Printing prepared pages, those of the preview or of a loaded file, as they are, with a small progress
// window: the pages listed in printer set-up's choices (every page when none is listed), on the printer
// chosen there, else on the system's default printer. Where the printer prints less of the sheet than
// the pages cover, every page is scaled down about its centre by the same amount, and the clerk is told
// so once; a printer that leaves too little of the sheet is refused, naming it and its margins.

#include "PrintChoices.h"

class QPrinter;
class QWidget;

namespace report {

class PageList;
class ReportTemplate;

void preparePrinter(QPrinter& printer, const PrintChoices& choices);
// False when the user cancelled or the printer failed or was refused (the error box has said why then).
bool printPages(const PageList& pages, const PrintChoices& choices, QWidget* parent = nullptr);
// A run of the template into prepared pages, printed with its choices: the print of a template without
// its preview.
bool printReport(ReportTemplate& t, QWidget* parent = nullptr);

} // namespace report
