// Splits RTF bytes into tokens: braces, control words with their parameters, control symbols,
// runs of literal text, \'hh bytes and \bin blobs. Never reads past the end, whatever the input.
#pragma once

#include <QByteArrayView>

namespace rtf {

struct RtfToken {
    enum Kind { End, GroupOpen, GroupClose, ControlWord, ControlSymbol, Text, HexByte, Binary };
    Kind kind = End;
    QByteArrayView word;    // ControlWord: the letters (at most kMaxWord); Text: the run of bytes
    int param = 0;          // ControlWord: the parameter, clamped to +-kMaxParam
    bool hasParam = false;  // ControlWord: a parameter was written
    char symbol = 0;        // ControlSymbol: the character after the backslash
    unsigned char byte = 0; // HexByte: the decoded byte
};

class RtfLexer {
public:
    static constexpr int kMaxWord = 32;
    static constexpr int kMaxParam = 1000000000;

    explicit RtfLexer(QByteArrayView data)
        : data_(data) {}

    RtfToken next();
    bool atEnd() const { return pos_ >= data_.size(); }

private:
    RtfToken controlSequence();

    QByteArrayView data_;
    qsizetype pos_ = 0;
};

} // namespace rtf
