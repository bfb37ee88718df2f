#pragma once
// Memo text as a laid-out document: formatted memos keep their own fonts and styles, plain text takes the
// element's font; every size is turned into units so the document lays out alike on every device.

#include "ReportFont.h"

#include <QString>
#include <memory>

class QTextDocument;

namespace report {

// A rich text operation of a page keeps the memo itself (behind a mark that no memo holds), so that a
// page read back lays its document out as the run did, from the memo, without an HTML round trip. Pages
// saved by the program's first version keep HTML instead, which is read as such.
QString storedMemo(const QString& memo);
// The document of a memo, laid out to the box width, so that a page drawn straight from the run draws it
// without laying it out again; and the text the page keeps for it.
struct PreparedRichText {
    QString stored;
    std::shared_ptr<QTextDocument> document;
};
PreparedRichText prepareRichText(const QString& memo, const PageFont& font, Units width);
// Sets up a document for drawing a rich text operation from the text its page keeps, laid out to the
// box width.
void layoutRichText(QTextDocument& doc, const QString& stored, const PageFont& font, Units width);

} // namespace report
