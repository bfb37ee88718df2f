// A one-line-per-paragraph description of a QTextDocument's text and formatting, so that tests
// compare whole documents and a failure shows what differs.
#pragma once

#include <QString>

class QTextDocument;

// Each paragraph: "P<L|C|R|J>[ li= ri= fi= sb= sa=]:" (indents in twips) followed by its runs as
// "[text|b i u s Family 10pt c#rrggbb bg#rrggbb]" with only the attributes that hold; an empty
// paragraph shows its font size as "(10pt)". Font attributes are the effective ones, resolved
// against the document's default font. A line break shows as "<br>", a tab as "<tab>".
QString dumpDocument(const QTextDocument& document);

// The paragraphs' texts joined by '\n', line breaks as '\n' too.
QString plainText(const QTextDocument& document);
