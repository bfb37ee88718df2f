#include "RtfCharsets.h"

namespace rtf {

int codePageOfCharset(int charset, int documentCodePage) {
    switch (charset) {
    case 0:
        return 1252; // ANSI
    case 2:
        return 1252; // Symbol: its glyphs sit on the same bytes
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Russian
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Eastern European
    case 255:        // OEM: the DOS code page of the same system
        switch (documentCodePage) {
        case 1251:
            return 866;
        case 1250:
            return 852;
        case 866:
        case 852:
        case 850:
            return documentCodePage;
        default:
            return 437;
        }
    default:
        return documentCodePage; // 1 (default) and charsets we have no table for
    }
}

int charsetOfCodePage(int codePage) {
    switch (codePage) {
    case 1250:
        return 238;
    case 1251:
        return 204;
    case 1253:
        return 161;
    case 1254:
        return 162;
    case 1255:
        return 177;
    case 1256:
        return 178;
    case 1257:
        return 186;
    case 1258:
        return 163;
    case 874:
        return 222;
    default:
        return 0;
    }
}

} // namespace rtf
