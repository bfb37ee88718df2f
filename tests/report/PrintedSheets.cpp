#include "PrintedSheets.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace printed {

namespace {

bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QList<QImage> readPngs(const QString& folder, const QString& prefix) {
    QList<QImage> out;
    const QDir d(folder);
    for (const QString& f : d.entryList({prefix + QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        out << QImage(d.filePath(f)).convertToFormat(QImage::Format_Grayscale8);
        QFile::remove(d.filePath(f));
    }
    return out;
}

// The PCL of CUPS's LaserJet driver: per sheet a reset, the paper size, the resolution, the raster's
// width and its place on the logical page, then one uncompressed row after another, a form feed at
// the end. The logical page starts a quarter inch from the paper's left edge, as on HP printers.
QList<QImage> readPcl(const QByteArray& d) {
    QList<QImage> out;
    QImage sheet;
    int resolution = 300, width = 0, row = 0, topDots = 0, compression = 0;
    const auto newSheet = [&] {
        sheet = QImage(int(210 / 25.4 * dpi + 0.5), int(297 / 25.4 * dpi + 0.5), QImage::Format_Grayscale8);
        sheet.fill(255);
    };
    const int leftDots = int(dpi / 4);
    for (qsizetype i = 0; i < d.size();) {
        if (d[i] == '\f') {
            if (!sheet.isNull()) out << sheet;
            sheet = QImage();
            ++i;
            continue;
        }
        if (d[i] != '\x1b' || i + 1 >= d.size()) {
            ++i;
            continue;
        }
        const char group = d[i + 1];
        if (group < '!' || group > '/') {
            i += 2; // a two-character command (the reset)
            continue;
        }
        const char kind = i + 2 < d.size() ? d[i + 2] : 0;
        qsizetype j = i + 3;
        // Parameters: a number and a letter each; a lower-case letter means another one follows.
        for (;;) {
            qsizetype k = j;
            while (k < d.size() && (std::isdigit(uchar(d[k])) || d[k] == '-' || d[k] == '+' || d[k] == '.'))
                ++k;
            if (k >= d.size()) return out;
            const int value = d.mid(j, k - j).toInt();
            const char letter = char(std::toupper(uchar(d[k])));
            const bool last = std::isupper(uchar(d[k]));
            j = k + 1;
            if (group == '*' && kind == 't' && letter == 'R') resolution = value;
            if (group == '*' && kind == 'r' && letter == 'S') width = value;
            if (group == '&' && kind == 'a' && letter == 'V') topDots = value * resolution / 720;
            if (group == '*' && kind == 'r' && letter == 'A') {
                if (sheet.isNull()) newSheet();
                row = 0;
            }
            if (group == '*' && kind == 'b' && letter == 'M') compression = value;
            if (group == '*' && kind == 'b' && letter == 'Y') row += value;
            if (group == '*' && kind == 'b' && letter == 'W') {
                const QByteArray data = d.mid(j, value);
                j += value;
                if (compression == 0 && !sheet.isNull() && resolution == int(dpi)) {
                    const int y = topDots + row;
                    for (int x = 0; x < width && x / 8 < data.size() && y < sheet.height(); ++x)
                        if (uchar(data[x / 8]) & (0x80 >> (x % 8)) && leftDots + x < sheet.width())
                            sheet.scanLine(y)[leftDots + x] = 0;
                }
                ++row;
            }
            if (last) break;
        }
        i = j;
    }
    return out;
}

QList<QImage> pdfSheets(const QString& path, const QString& workFolder, double resolution) {
    const QString prefix = QStringLiteral("sheet-");
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(resolution, 'f', 3), QStringLiteral("-gray"),
         QStringLiteral("-png"), QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
         QStringLiteral("no"), path, QDir(workFolder).filePath(prefix)});
    return readPngs(workFolder, prefix);
}

} // namespace

QList<QImage> scaledSheets(const QString& pdf, const QString& workFolder, double scale) {
    QList<QImage> out;
    const QList<QImage> full = pdfSheets(pdf, workFolder, dpi);
    const QList<QImage> small = pdfSheets(pdf, workFolder, dpi * scale);
    for (qsizetype i = 0; i < std::min(full.size(), small.size()); ++i) {
        QImage sheet(full[i].size(), QImage::Format_Grayscale8);
        sheet.fill(255);
        const QPoint at((sheet.width() - small[i].width()) / 2, (sheet.height() - small[i].height()) / 2);
        for (int y = 0; y < small[i].height(); ++y)
            std::copy_n(small[i].constScanLine(y), small[i].width(), sheet.scanLine(y + at.y()) + at.x());
        out << sheet;
    }
    return out;
}

QList<QImage> sheets(const QString& path, const QString& workFolder) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = f.peek(8);
    const QString prefix = QStringLiteral("sheet-");
    const QString res = QString::number(int(dpi));
    if (head.startsWith("%PDF")) return pdfSheets(path, workFolder, dpi);
    if (head.startsWith("%!")) {
        run(QStringLiteral("gs"),
            {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
             QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pnggray"), QStringLiteral("-r") + res,
             QStringLiteral("-sOutputFile=") + QDir(workFolder).filePath(prefix + QStringLiteral("%03d.png")),
             path});
        return readPngs(workFolder, prefix);
    }
    return readPcl(f.readAll());
}

QSizeF sizeMm(const QImage& sheet) {
    return QSizeF(sheet.width() * 25.4 / dpi, sheet.height() * 25.4 / dpi);
}

namespace {
QRect pixels(const QImage& sheet, const QRectF& areaMm) {
    const double k = dpi / 25.4;
    return QRect(QPoint(int(areaMm.left() * k), int(areaMm.top() * k)),
                 QPoint(int(areaMm.right() * k) - 1, int(areaMm.bottom() * k) - 1))
        .intersected(sheet.rect());
}
} // namespace

QPointF inkCentre(const QImage& sheet, const QRectF& areaMm) {
    const QRect r = pixels(sheet, areaMm);
    double sx = 0, sy = 0, n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* line = sheet.constScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x)
            if (line[x] < 128) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
    }
    if (n == 0) return {-1, -1};
    const double k = 25.4 / dpi;
    return {sx / n * k, sy / n * k};
}

QRectF inkBounds(const QImage& sheet, const QRectF& areaMm) {
    const QRect r = pixels(sheet, areaMm);
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* line = sheet.constScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x)
            if (line[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {};
    const double k = 25.4 / dpi;
    return QRectF(QPointF(left * k, top * k), QPointF((right + 1) * k, (bottom + 1) * k));
}

qint64 unmatchedInk(const QImage& a, const QImage& b, const QRectF& areaMm, int radius) {
    const QRect r = pixels(a, areaMm).intersected(b.rect());
    // b's ink spread by the radius: first along each row, then down the columns.
    const int w = b.width(), h = b.height();
    std::vector<uchar> rows(size_t(w) * h, 0), near(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const uchar* line = b.constScanLine(y);
        for (int x = 0; x < w; ++x)
            if (line[x] < 128)
                for (int dx = std::max(0, x - radius); dx <= std::min(w - 1, x + radius); ++dx)
                    rows[size_t(y) * w + dx] = 1;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[size_t(y) * w + x])
                for (int dy = std::max(0, y - radius); dy <= std::min(h - 1, y + radius); ++dy)
                    near[size_t(dy) * w + x] = 1;
    qint64 unmatched = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* line = a.constScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x)
            if (line[x] < 128 && !near[size_t(y) * w + x]) ++unmatched;
    }
    return unmatched;
}

} // namespace printed
