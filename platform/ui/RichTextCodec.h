#pragma once
// How a rich text control keeps its document in a memo field. Summaries are meant to be stored as RTF;
// until the RTF codec joins the build, the document is kept as its plain text, and a stored value is read
// as plain text. Both directions go through here only, so the switch is made in this one place.

#include <QString>

class QTextDocument;

namespace richtext {

QString store(const QTextDocument& document);
void load(const QString& stored, QTextDocument& document);

}  // namespace richtext
