#pragma once
// Whether an old table's text reads as Russian in a code page. Headers are often wrong (a DOS table saying
// 437 over text typed in 866, a header naming a code page the office never had), and text read in the
// wrong code page turns into pseudo-graphics or Western letters without any error: so the import judges
// the text itself before it trusts the header. A list of a few short names has too little text to judge;
// the tables of one folder were written by one program, so what the folder's other tables under the same
// header proved decides for it, and a table nothing decides for is named.

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace paradox {
class ParadoxTable;
}

namespace import {

struct TableReport;

// The text bytes of a table as stored (alpha fields and memos that are not RTF), one value a line, from
// up to `records` records; the table is rewound before and after.
QByteArray textSample(paradox::ParadoxTable& table, qint64 records);

struct TextReading {
    bool judged = false;  // false when the sample has too few letters outside ASCII to tell
    bool russian = false; // reads as Russian text
    QString looksLike;    // what it looks like when it does not: "псевдографика", …
    QString example;      // the first value with characters strange to Russian text, as read
    int exampleLine = -1; // its line in the sample
};

TextReading readText(const QByteArray& sample, int codePage);

// The Cyrillic code page (866 or 1251) under which the sample reads as Russian, the better of the two;
// 0 when none.
int russianCodePage(const QByteArray& sample);

// Fills in each report which code page its table is read in and why (`tables` and `reports` run in
// step; a null table is one the old folder lacks). When a table's text does not read as Russian in it,
// the table is switched to the code page under which it does, unless `requested` (the code page the
// administrator named) is non-zero: then the report only says which code page would read it. A table
// with too little text to judge takes the code page its folder's other tables of the same header read
// in; when they do not agree, or its own text contradicts them, or there are none and its text reads
// as Russian in more than one code page, its report warns that the code page is not decided.
void settleCodePages(const std::vector<paradox::ParadoxTable*>& tables, int requested,
                     QList<TableReport>& reports);

} // namespace import
