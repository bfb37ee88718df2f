// The rich text codec of memos. Formatted memos (summaries and the like) are stored as RTF, the form a
// rich edit control saves; a memo that is not RTF is plain text and is shown and printed as such.
//
//   rtf::load(memo, doc);                 // RTF or plain text, whichever the memo holds
//   QString stored = rtf::writeString(doc); // back to the memo as RTF
//
// Memos reach us as QString from the database layer. RTF is bytes, so a QString is turned into
// bytes thus: when every character is below U+0100 the string is taken as Latin-1, i.e. the raw
// bytes as they were stored (this is what old tables give, Russian as \'hh or as raw cp1251 bytes);
// when any character is U+0100 or above, the string is a decoded text and its characters outside
// ASCII are taken as themselves (UTF-8 internally), not as code page bytes. RTF that we write is
// pure ASCII, so it survives either way.
//
// Sizes: a run's font size is in points; paragraph indents and spacing are QTextDocument pixels
// at 96 dpi (15 twips each). Plain text gets no formatting: it takes the document's default font.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTextDocument;

namespace rtf {

// Whether the memo is RTF: it starts, after any white space, with "{\rtf".
bool isRtf(const QByteArray& memo);
bool isRtf(const QString& memo);

// Replaces the document's content with the RTF read. Never fails: broken RTF gives what could be
// read of it.
void read(const QByteArray& rtf, QTextDocument& document);
// `textSizePerPoint`: RtfReader::setTextSizePerPoint.
void read(const QString& rtf, QTextDocument& document, double textSizePerPoint = 0);
std::unique_ptr<QTextDocument> readDocument(const QByteArray& rtf);

// Replaces the document's content with the memo: read as RTF when it is RTF, else set as plain
// text (line breaks \r\n, \r or \n each end a paragraph). Plain bytes are UTF-8 when they are valid
// UTF-8, else cp1251.
void load(const QByteArray& memo, QTextDocument& document);
void load(const QString& memo, QTextDocument& document, double textSizePerPoint = 0);

// The document as RTF (pure ASCII), and the same as a QString for a memo field.
QByteArray write(const QTextDocument& document);
QString writeString(const QTextDocument& document);

// The bytes of a memo held as QString, by the rule above; `utf8` says which way was taken.
QByteArray memoBytes(const QString& memo, bool* utf8 = nullptr);

} // namespace rtf
