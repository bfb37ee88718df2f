// Writes a QTextDocument as RTF the way a rich edit control saves it: code page 1251, Cyrillic as
// \'hh, anything else outside ASCII as \uN with a '?' for readers that know no Unicode.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace rtf {

class RtfWriter {
public:
    // The whole document as "{\rtf1\ansi\ansicpg1251\deff0 ...}", pure ASCII. Keeps what the reader
    // reads: text, paragraphs and line breaks, bold/italic/underline/strike, font family and size,
    // text and highlight colour, alignment and indents.
    static QByteArray write(const QTextDocument& document);
};

} // namespace rtf
