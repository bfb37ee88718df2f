#pragma once
// How a rich text control keeps its document in a memo field: written as RTF, read as RTF or, for a memo
// that holds plain text, as plain text.

#include <QString>

class QTextDocument;

namespace richtext {

QString store(const QTextDocument& document);
void load(const QString& stored, QTextDocument& document);

} // namespace richtext
