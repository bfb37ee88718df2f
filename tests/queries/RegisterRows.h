#pragma once
// Element tables of the registers written out by hand, one
// "| `Name` | kind | content | Left | Top | Width | Height | Font | Notes |" line per element.

#include "ReportFont.h"

#include <QList>
#include <QString>
#include <optional>

struct ElementRow {
    QString name, kind, content; // content: a label's text without its quotes, blanks kept; a field name
    double left = 0, top = 0, width = 0, height = 0;
    QString font; // as written: blank, "band font", or "Arial 8", "Times New Roman 12 bold"
};

QList<ElementRow> parseElementRows(const char* table);

// The font a row's element prints with: `blank` for an empty cell, `band` for "band font".
report::ReportFont rowFont(const ElementRow& row, const report::ReportFont& blank,
                           const report::ReportFont& band);
