#include "RichTextCodec.h"

#include "Rtf.h"

#include <QTextDocument>

namespace richtext {

QString store(const QTextDocument& document) {
    // An emptied control leaves the field blank rather than an RTF frame around nothing.
    if (document.isEmpty()) return {};
    return rtf::writeString(document);
}

void load(const QString& stored, QTextDocument& document) {
    rtf::load(stored, document);
}

} // namespace richtext
