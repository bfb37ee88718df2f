#include "RichTextCodec.h"

#include <QTextDocument>

namespace richtext {

QString store(const QTextDocument& document) { return document.toPlainText(); }

void load(const QString& stored, QTextDocument& document) { document.setPlainText(stored); }

}  // namespace richtext
