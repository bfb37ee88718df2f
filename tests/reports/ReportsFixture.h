#pragma once
// A database folder of our own for each test: the data module over new empty tables in a temporary
// folder, records added the way the pages add them, and the few readers of pages the tests share.

#include "Page.h"
#include "PageSink.h"
#include "TDM.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <vector>

class QImage;

namespace report {
class ReportTemplate;
}

struct Journals {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    Journals();
};

// Inserts and posts one record; values by field name, dates as QDate.
void addRecord(Table& table, const QVariantMap& values);

// A journal number as the registers print it: three digits.
QString number(int n);
// Record n of a journal whose every register column is filled.
QVariantMap registerRecord(bool decree, int n);

// A summary as the rich edit control stores it: RTF of one paragraph per line of `text`.
QString rtfSummary(const QString& text, bool bold = false);

struct CollectedPages : report::PageSink {
    std::vector<report::Page> pages;
    void addPage(report::Page&& p) override { pages.push_back(std::move(p)); }
};

// A run as a test makes it: on a fixed day, without handling window messages.
inline const QDate runDay(2026, 12, 22);
std::vector<report::Page> run(report::ReportTemplate& t);

QStringList texts(const report::Page& page);
// The page drawn at `dpi`, white paper.
QImage render(const report::Page& page, double dpi);
// Whether any pixel of the rectangle (millimetres on the sheet) is darker than light grey.
bool inked(const QImage& image, double dpi, const QRectF& mm);
// The text of a PDF, through pdftotext; pages end with a form feed.
QString pdfText(const QString& pdf);
bool haveFonts();
