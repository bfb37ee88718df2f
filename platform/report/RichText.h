#pragma once
// Memo text as a laid-out document: formatted memos keep their own fonts and styles, plain text takes the
// element's font; every size is turned into units so the document lays out alike on every device.

#include "ReportFont.h"

#include <QString>
#include <memory>

class QTextDocument;

namespace report {

// The memo as HTML with every font size in units, for a rich text operation of a page.
QString richTextHtml(const QString& memo, const PageFont& font);
// The document the HTML is made from, laid out to the box width, so that a page drawn straight from the
// run (printing) draws it without reading the HTML and laying it out again; and the HTML itself, when
// `html` asks for it.
struct PreparedRichText {
    QString html;
    std::shared_ptr<QTextDocument> document;
};
PreparedRichText prepareRichText(const QString& memo, const PageFont& font, Units width, bool html);
// Sets up a document for drawing a rich text operation: its HTML, laid out to the box width.
void layoutRichText(QTextDocument& doc, const QString& html, const PageFont& font, Units width);

} // namespace report
