#include "RtfLexer.h"

namespace rtf {
namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

RtfToken RtfLexer::next() {
    const qsizetype size = data_.size();
    // Line ends in the body are not text: writers break long lines anywhere.
    while (pos_ < size && (data_[pos_] == '\r' || data_[pos_] == '\n'))
        ++pos_;
    RtfToken token;
    if (pos_ >= size) return token;
    const char c = data_[pos_];
    if (c == '{') {
        ++pos_;
        token.kind = RtfToken::GroupOpen;
        return token;
    }
    if (c == '}') {
        ++pos_;
        token.kind = RtfToken::GroupClose;
        return token;
    }
    if (c == '\\') return controlSequence();
    const qsizetype start = pos_;
    while (pos_ < size) {
        const char t = data_[pos_];
        if (t == '{' || t == '}' || t == '\\' || t == '\r' || t == '\n') break;
        ++pos_;
    }
    token.kind = RtfToken::Text;
    token.word = data_.sliced(start, pos_ - start);
    return token;
}

RtfToken RtfLexer::controlSequence() {
    const qsizetype size = data_.size();
    RtfToken token;
    ++pos_;                         // the backslash
    if (pos_ >= size) return token; // a lone backslash at the very end
    const char c = data_[pos_];
    if (!isLetter(c)) {
        ++pos_;
        if (c == '\'') {
            // Two hex digits; a truncated or broken escape is dropped.
            if (pos_ + 1 < size) {
                const int hi = hexValue(data_[pos_]);
                const int lo = hexValue(data_[pos_ + 1]);
                if (hi >= 0 && lo >= 0) {
                    pos_ += 2;
                    token.kind = RtfToken::HexByte;
                    token.byte = static_cast<unsigned char>(hi * 16 + lo);
                    return token;
                }
            }
            token.kind = RtfToken::ControlSymbol; // ignored by the reader
            token.symbol = '\'';
            return token;
        }
        token.kind = RtfToken::ControlSymbol;
        // "\" before a line end is a paragraph mark.
        token.symbol = (c == '\r' || c == '\n') ? '\n' : c;
        return token;
    }
    const qsizetype start = pos_;
    while (pos_ < size && isLetter(data_[pos_]))
        ++pos_;
    token.kind = RtfToken::ControlWord;
    token.word = data_.sliced(start, qMin<qsizetype>(pos_ - start, kMaxWord));
    bool negative = false;
    if (pos_ + 1 < size && data_[pos_] == '-' && isDigit(data_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    if (pos_ < size && isDigit(data_[pos_])) {
        token.hasParam = true;
        qint64 value = 0;
        while (pos_ < size && isDigit(data_[pos_])) {
            if (value <= kMaxParam) value = value * 10 + (data_[pos_] - '0');
            ++pos_;
        }
        value = qMin<qint64>(value, kMaxParam);
        token.param = static_cast<int>(negative ? -value : value);
    }
    if (pos_ < size && data_[pos_] == ' ') ++pos_; // the delimiter belongs to the control word
    if (token.word == "bin" && token.hasParam) {
        // Raw bytes follow; they may hold braces and backslashes of their own.
        const qsizetype length = qMax<qsizetype>(0, qMin<qsizetype>(token.param, size - pos_));
        token.kind = RtfToken::Binary;
        token.word = data_.sliced(pos_, length);
        pos_ += length;
    }
    return token;
}

} // namespace rtf
