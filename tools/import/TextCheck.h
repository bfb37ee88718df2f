#pragma once
// Whether an old table's text reads as Russian in a code page. Headers are often wrong (a DOS table saying
// 437 over text typed in 866, a header naming a code page the office never had), and text read in the
// wrong code page turns into pseudo-graphics or Western letters without any error: so the import judges
// the text itself before it trusts the header.

#include <QByteArray>
#include <QString>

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

// Fills in the report which code page the table is read in and why. When the text does not read as Russian
// in it, the table is switched to the code page under which it does, unless `requested` (the code page the
// administrator named) is non-zero: then the report only says which code page would read it.
void settleCodePage(paradox::ParadoxTable& table, int requested, TableReport& report);

} // namespace import
