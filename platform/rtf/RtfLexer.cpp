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
    const qsizetype size = m_data.size();
    // Line ends in the body are not text: writers break long lines anywhere.
    while (m_pos < size && (m_data[m_pos] == '\r' || m_data[m_pos] == '\n'))
        ++m_pos;
    RtfToken token;
    if (m_pos >= size) return token;
    const char c = m_data[m_pos];
    if (c == '{') {
        ++m_pos;
        token.kind = RtfToken::GroupOpen;
        return token;
    }
    if (c == '}') {
        ++m_pos;
        token.kind = RtfToken::GroupClose;
        return token;
    }
    if (c == '\\') return controlSequence();
    const qsizetype start = m_pos;
    while (m_pos < size) {
        const char t = m_data[m_pos];
        if (t == '{' || t == '}' || t == '\\' || t == '\r' || t == '\n') break;
        ++m_pos;
    }
    token.kind = RtfToken::Text;
    token.word = m_data.sliced(start, m_pos - start);
    return token;
}

RtfToken RtfLexer::controlSequence() {
    const qsizetype size = m_data.size();
    RtfToken token;
    ++m_pos;                         // the backslash
    if (m_pos >= size) return token; // a lone backslash at the very end
    const char c = m_data[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            // Two hex digits; a truncated or broken escape is dropped.
            if (m_pos + 1 < size) {
                const int hi = hexValue(m_data[m_pos]);
                const int lo = hexValue(m_data[m_pos + 1]);
                if (hi >= 0 && lo >= 0) {
                    m_pos += 2;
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
    const qsizetype start = m_pos;
    while (m_pos < size && isLetter(m_data[m_pos]))
        ++m_pos;
    token.kind = RtfToken::ControlWord;
    token.word = m_data.sliced(start, qMin<qsizetype>(m_pos - start, kMaxWord));
    bool negative = false;
    if (m_pos + 1 < size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < size && isDigit(m_data[m_pos])) {
        token.hasParam = true;
        qint64 value = 0;
        while (m_pos < size && isDigit(m_data[m_pos])) {
            if (value <= kMaxParam) value = value * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        value = qMin<qint64>(value, kMaxParam);
        token.param = static_cast<int>(negative ? -value : value);
    }
    if (m_pos < size && m_data[m_pos] == ' ') ++m_pos; // the delimiter belongs to the control word
    if (token.word == "bin" && token.hasParam) {
        // Raw bytes follow; they may hold braces and backslashes of their own.
        const qsizetype length = qMax<qsizetype>(0, qMin<qsizetype>(token.param, size - m_pos));
        token.kind = RtfToken::Binary;
        token.word = m_data.sliced(m_pos, length);
        m_pos += length;
    }
    return token;
}

} // namespace rtf
