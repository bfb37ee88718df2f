#include "CodePages.h"

#include <array>
#include <map>
#include <mutex>

namespace codepage {

bool known(int codePage) {
    return upperHalf(codePage) != nullptr;
}

char16_t decodeByte(uint8_t byte, int codePage) {
    if (byte < 0x80) return byte;
    const char16_t* table = upperHalf(codePage);
    if (!table) table = upperHalf(1252);
    return table[byte - 0x80];
}

QString decode(const char* bytes, qsizetype size, int codePage) {
    const char16_t* table = upperHalf(codePage);
    if (!table) table = upperHalf(1252);
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b < 0x80 ? char16_t(b) : table[b - 0x80]);
    }
    return text;
}

uint8_t encode(char16_t ch, int codePage) {
    if (ch < 0x80) return static_cast<uint8_t>(ch);
    using Reverse = std::array<uint8_t, 0x10000>;
    // Built once a code page: 64 KB mapping every UTF-16 unit to its byte or 0.
    static std::mutex lock;
    static std::map<int, Reverse> reverses;
    std::lock_guard guard(lock);
    auto it = reverses.find(codePage);
    if (it == reverses.end()) {
        Reverse r{};
        if (const char16_t* table = upperHalf(codePage))
            for (int i = 0; i < 128; ++i)
                r[table[i]] = static_cast<uint8_t>(0x80 + i);
        it = reverses.emplace(codePage, r).first;
    }
    return it->second[ch];
}

} // namespace codepage
