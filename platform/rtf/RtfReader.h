// Reads RTF, as a rich edit control saves it, into a QTextDocument: text, paragraphs and line
// breaks, bold/italic/underline/strike, fonts (with the code page of their charset), sizes, colours,
// alignment and indents; tables, nested ones too, as their cells' text with a tab after each cell and a
// paragraph after each row. Whatever else the input holds is skipped.
#pragma once

#include <QByteArrayView>

class QTextDocument;

namespace rtf {

class RtfReader {
public:
    // Groups nested deeper than this share the state of the deepest kept one, so that memory stays
    // bounded whatever the input.
    static constexpr int kMaxDepth = 200;

    explicit RtfReader(QTextDocument& document)
        : document_(document) {}

    // Literal bytes 0x80 and above are normally text in the code page of the font in force. A memo
    // that came to us as a decoded string has them as UTF-8 instead (see rtf::read(QString)).
    void setRawTextIsUtf8(bool on) { rawTextIsUtf8_ = on; }
    // For a document laid out in a unit of its own (a report's), `perPoint` of it a point: the text's
    // font sizes as whole pixels of that unit in place of points. 0: in points.
    void setTextSizePerPoint(double perPoint) { textSizePerPoint_ = perPoint; }

    // Replaces the document's content with `data` read as RTF. The document's default font is left
    // alone; every run read carries its own font size and, when the font table names it, family.
    void read(QByteArrayView data);

private:
    QTextDocument& document_;
    bool rawTextIsUtf8_ = false;
    double textSizePerPoint_ = 0;
};

} // namespace rtf
