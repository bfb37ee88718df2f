#pragma once
// Printing from the preview: a fresh run of the template straight to the printer, or pages loaded from
// a file as they are, with a small progress window. The printer is set up from the choices of printer
// set-up, else from the template's page set-up and the system's default printer.

#include "PrintChoices.h"

#include <QPageLayout>

class QPrinter;
class QWidget;

namespace report {

class PageList;
class ReportTemplate;

void preparePrinter(QPrinter& printer, const PrintChoices& choices);
// Both return false when the user cancelled or the printer failed (the error box has said why then).
bool printReport(ReportTemplate& t, QWidget* parent = nullptr);
bool printPages(const PageList& pages, const PrintChoices& choices, QWidget* parent = nullptr);

} // namespace report
