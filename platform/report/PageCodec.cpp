/*
 * Turns a page into a flat byte record and back: sheet size, counted fonts, then counted
 * operations. The reader takes the fields in exactly the order and widths the writer puts them, so
 * both must change together. Operations refer to fonts by index, which is why the fonts come
 * first. Prepared layouts are not written, and a decoded page comes without them.
 */
#include "PageCodec.h"

#include "ReportFileError.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <array>

namespace report {

namespace {

// The smallest encoding of a font and of an operation, to bound counts by the bytes that are there.
constexpr qsizetype minFontBytes = 4 + 4 + 4;
// Kind, then the box's four numbers and the baseline, font index, line style and the text's
// length: 28 bytes with an empty text.
constexpr qsizetype minOpBytes = 1 + 4 * 5 + 2 + 1 + 4;
constexpr int maxLength = 1 << 24;

[[noreturn]] void damaged() {
    throw ReportFileError(QCoreApplication::translate("report", "Файл подготовленных страниц повреждён."));
}

// The length counts UTF-8 bytes, not characters. It is compared with what is left before the
// buffer is allocated, so a damaged length cannot ask for gigabytes.
QString readString(QDataStream& in) {
    quint32 size = 0;
    in >> size;
    if (in.status() != QDataStream::Ok || size > quint32(in.device()->bytesAvailable())) damaged();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (size && in.readRawData(bytes.data(), int(size)) != int(size)) damaged();
    return QString::fromUtf8(bytes);
}

void writeString(QDataStream& out, const QString& s) {
    const QByteArray bytes = s.toUtf8();
    out << quint32(bytes.size());
    out.writeRawData(bytes.constData(), int(bytes.size()));
}

} // namespace

// The common reflected CRC-32, its table built once on first use: "123456789" gives 0xCBF43926,
// and no bytes give 0. Neither encodePage nor decodePage calls it.
quint32 crc32(const char* data, qsizetype size) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        c = table[(c ^ quint8(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray encodePage(const Page& page) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(page.width) << qint32(page.height) << quint32(page.fonts.size());
    for (const PageFont& f : page.fonts) {
        writeString(out, f.family);
        out << qint32(f.size) << quint32(f.style);
    }
    out << quint32(page.ops.size());
    for (const PageOp& op : page.ops) {
        out << quint8(op.kind) << qint32(op.box.x()) << qint32(op.box.y()) << qint32(op.box.width())
            << qint32(op.box.height()) << qint32(op.baseline) << qint16(op.font) << quint8(op.lineStyle);
        writeString(out, op.text);
    }
    return bytes;
}

Page decodePage(const QByteArray& bytes) {
    QDataStream in(bytes);
    Page page;
    qint32 w = 0, h = 0;
    quint32 fontCount = 0;
    in >> w >> h >> fontCount;
    // With 30 bytes left, at most 30 / 12 = 2 fonts are accepted, so the reserve below stays in
    // proportion to the record.
    if (in.status() != QDataStream::Ok || w <= 0 || h <= 0 || w > maxLength || h > maxLength ||
        fontCount > quint32(in.device()->bytesAvailable() / minFontBytes))
        damaged();
    page.width = w;
    page.height = h;
    page.fonts.reserve(qsizetype(fontCount));
    for (quint32 i = 0; i < fontCount; ++i) {
        PageFont f;
        f.family = readString(in);
        qint32 size = 0;
        quint32 style = 0;
        in >> size >> style;
        // A size cut off by the end of the record reads as 0 and is refused here; a cut-off style
        // is caught by the status check after the operation count.
        if (size <= 0 || size > maxLength || style > 15) damaged();
        f.size = size;
        f.style = style;
        page.fonts.append(f);
    }
    quint32 opCount = 0;
    in >> opCount;
    if (in.status() != QDataStream::Ok || opCount > quint32(in.device()->bytesAvailable() / minOpBytes))
        damaged();
    page.ops.reserve(qsizetype(opCount));
    for (quint32 i = 0; i < opCount; ++i) {
        quint8 kind = 0, style = 0;
        qint32 x = 0, y = 0, bw = 0, bh = 0, baseline = 0;
        qint16 font = 0;
        in >> kind >> x >> y >> bw >> bh >> baseline >> font >> style;
        if (in.status() != QDataStream::Ok || kind > quint8(OpKind::Rectangle) || style > 1) damaged();
        const bool needsFont = kind == quint8(OpKind::Text) || kind == quint8(OpKind::RichText);
        // Text kinds must point into the fonts just read; the other kinds must carry -1, the
        // default of PageOp.
        if (needsFont ? (font < 0 || font >= page.fonts.size()) : font != -1) damaged();
        // Negative values pass, but the bound keeps sums such as x + width far from overflowing.
        for (qint32 v : {x, y, bw, bh, baseline})
            if (v < -maxLength || v > maxLength) damaged();
        PageOp op;
        op.kind = OpKind(kind);
        op.box = QRect(x, y, bw, bh);
        op.baseline = baseline;
        op.font = font;
        op.lineStyle = LineStyle(style);
        op.text = readString(in);
        page.ops.append(std::move(op));
    }
    // Bytes left over after the last operation also mean a damaged record.
    if (in.status() != QDataStream::Ok || !in.atEnd()) damaged();
    return page;
}

} // namespace report
