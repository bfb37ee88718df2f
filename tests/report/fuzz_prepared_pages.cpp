// Fuzz target for the prepared-pages loader: any bytes given as a file are either loaded or refused
// with ReportFileError, never a crash. Built for libFuzzer with clang (-fsanitize=fuzzer) it is the
// usual LLVMFuzzerTestOneInput; built by g++ it runs its own mutation loop over a valid saved file:
//   fuzz_prepared_pages [seconds]

#include "PageStore.h"
#include "ReportFileError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace report;

namespace {

QString scratch() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("input.vpg"));
}

void loadBytes(const QByteArray& bytes) {
    const QString path = scratch();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        f.write(bytes);
    }
    try {
        auto store = PageStore::load(path);
        for (int i = 0; i < store->pageCount(); ++i)
            store->page(i);
    } catch (const ReportFileError&) {
    }
}

QByteArray validFile() {
    PageStore store;
    for (int i = 0; i < 4; ++i) {
        Page p;
        p.width = 29700;
        p.height = 21000;
        const qint16 f = p.fontIndex({QStringLiteral("Arial"), 282, Bold});
        p.ops << PageOp::boxed(OpKind::WhiteBox, QRect(1000, 1000, 27700, 1060))
              << PageOp::textual(OpKind::Text, QRect(1210, 1000, 580, 395), 1320, f,
                                 QStringLiteral("№ %1").arg(i))
              << PageOp::line(QRect(1210, 2690, 27540, 0), LineStyle::Dotted);
        store.addPage(std::move(p));
    }
    store.save(scratch());
    QFile f(scratch());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    loadBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}

#ifndef VEDOMIR_LIBFUZZER
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const QByteArray seed = validFile();
    QRandomGenerator rng(20261222);
    QElapsedTimer clock;
    clock.start();
    long runs = 0;
    while (clock.elapsed() < seconds * 1000) {
        QByteArray b = seed;
        const int edits = 1 + int(rng.bounded(8));
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = qsizetype(rng.bounded(quint32(std::max<qsizetype>(1, b.size()))));
            switch (rng.bounded(4)) {
            case 0: // flip a bit
                if (!b.isEmpty()) b[at] = char(b[at] ^ (1 << rng.bounded(8)));
                break;
            case 1: // a random byte
                if (!b.isEmpty()) b[at] = char(rng.bounded(256));
                break;
            case 2: // cut the file
                b.truncate(at);
                break;
            default: // an extreme value over four bytes
                if (b.size() >= at + 4) {
                    const quint32 v = rng.bounded(2) ? 0xFFFFFFFFu : 0x7FFFFFFFu;
                    memcpy(b.data() + at, &v, 4);
                }
            }
        }
        loadBytes(b);
        ++runs;
    }
    std::printf("%ld inputs in %.1f s, no crash\n", runs, clock.elapsed() / 1000.0);
    return 0;
}
#endif
