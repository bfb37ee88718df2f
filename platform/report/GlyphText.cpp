#include "GlyphText.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace report {

namespace {

// Underline and strike-out of a run, drawn here as rectangles under and through each of its lines of
// glyphs (a run may hold glyphs of several lines): QPainter draws them from the positions of the
// glyphs it is given, which no longer reach across the spaces once those are left out.
void drawDecorations(QPainter& p, QPointF origin, const QGlyphRun& run) {
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    const double thickness = std::max(font.lineThickness(), 1.0);
    for (qsizetype first = 0; first < glyphs.size();) {
        qsizetype last = first;
        while (last + 1 < glyphs.size() && positions[last + 1].y() == positions[first].y())
            ++last;
        const double x0 = origin.x() + positions[first].x();
        const double x1 = origin.x() + positions[last].x() + advances[last].x();
        const double baseline = origin.y() + positions[first].y();
        if (run.underline())
            p.fillRect(QRectF(x0, baseline + font.underlinePosition(), x1 - x0, thickness), p.pen().color());
        if (run.strikeOut())
            p.fillRect(QRectF(x0, baseline - font.ascent() / 3 - thickness / 2, x1 - x0, thickness),
                       p.pen().color());
        first = last + 1;
    }
}

// Draws a run without the glyphs that stand for white space.
void drawWithoutSpaces(QPainter& p, QPointF origin, QGlyphRun run) {
    if (run.glyphIndexes().isEmpty()) return;
    if (run.underline() || run.strikeOut()) {
        drawDecorations(p, origin, run);
        run.setUnderline(false);
        run.setStrikeOut(false);
    }
    const QList<quint32> blanks = run.rawFont().glyphIndexesForString(QStringLiteral(" \u00a0\t"));
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QList<quint32> keptGlyphs;
    QList<QPointF> keptPositions;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (blanks.contains(glyphs[i])) continue;
        keptGlyphs << glyphs[i];
        keptPositions << positions[i];
    }
    if (keptGlyphs.isEmpty()) return;
    run.setGlyphIndexes(keptGlyphs);
    run.setPositions(keptPositions);
    p.drawGlyphRun(origin, run);
}

} // namespace

void drawTextLine(QPainter& p, const QFont& font, QPointF baseline, const QString& text) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return;
    // The runs' positions stand on the line's baseline, one ascent below the layout's top.
    const QPointF origin(baseline.x(), baseline.y() - line.ascent());
    for (const QGlyphRun& run : layout.glyphRuns())
        drawWithoutSpaces(p, origin, run);
}

void drawDocument(QPainter& p, const QTextDocument& doc) {
    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const QPen pen = p.pen();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QPointF at = layout->blockBoundingRect(block).topLeft();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QBrush fg = fragment.charFormat().foreground();
            p.setPen(fg.style() == Qt::NoBrush ? QColor(Qt::black) : fg.color());
            for (const QGlyphRun& run : fragment.glyphRuns())
                drawWithoutSpaces(p, at, run);
        }
    }
    p.setPen(pen);
}

} // namespace report
