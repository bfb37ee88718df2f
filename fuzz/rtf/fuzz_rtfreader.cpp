// Feeds arbitrary bytes to the memo loader (RTF reader or plain text), writes what was read and
// reads that again: nothing may crash, hang or leak, and the second reading keeps the text.
#include "Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtfreader";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // fonts need one
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument first;
    rtf::load(input, first);
    const QByteArray written = rtf::write(first);
    QTextDocument second;
    rtf::read(written, second);
    if (second.toRawText() != first.toRawText() || second.blockCount() != first.blockCount()) std::abort();
    return 0;
}
