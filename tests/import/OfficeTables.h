#pragma once
// Old tables in the office's own layout, made for tests and benchmarks: every field of one of our table
// definitions, in the old format, with generated values of every kind (Cyrillic text, blanks, dates, RTF
// summaries short and long, plain memos, autoincrement numbers with gaps), and the rows as they must
// arrive in the new base.

#include "TableDef.h"

#include <QList>
#include <QVariant>

namespace office {

struct Layout {
    QString fileName;        // as the old folder names it ("j2.DB")
    int codePage = 866;      // the text is written in
    int headerCodePage = -1; // the header names, when it should differ
    QString sortOrder = QStringLiteral("cyrr");
    QStringList fieldOrder;       // old field order by name; empty for the declared order
    qint64 lastAutoIncrement = 0; // the last number given, kept by the header; 0: the last one written
};

// Summaries as the rich text control saves them: at least `length` bytes, Russian as \'hh escapes and as
// raw cp1251 bytes. `text` receives the plain text the codec must read back.
QByteArray rtfSummary(int record, int length, QString* text = nullptr);
// The length writeTable() gives the RTF summary of a record.
int summaryLength(int record);

// Writes `count` records of `def` into `folder` and returns them as stored in the new base, in the order
// of def.storedFields().
QList<QVariantList> writeTable(const QString& folder, const TableDef& def, const Layout& layout, int count);

} // namespace office
