#include "GlyphText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace report {

namespace {

// Underline and strike-out of a run, as rectangles under and through each of its lines of glyphs (a run
// may hold glyphs of several lines): QPainter draws them from the positions of the glyphs it is given,
// which no longer reach across the spaces once those are left out.
void addDecorations(QList<QRectF>& out, QPointF origin, const QGlyphRun& run) {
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
        if (run.underline()) out << QRectF(x0, baseline + font.underlinePosition(), x1 - x0, thickness);
        if (run.strikeOut())
            out << QRectF(x0, baseline - font.ascent() / 3 - thickness / 2, x1 - x0, thickness);
        first = last + 1;
    }
}

// The run without the glyphs that stand for white space, its decorations noted apart; false when
// nothing is left to draw of its glyphs.
bool withoutSpaces(QGlyphRun& run, QList<QRectF>& decorations, QPointF origin) {
    if (run.glyphIndexes().isEmpty()) return false;
    if (run.underline() || run.strikeOut()) {
        addDecorations(decorations, origin, run);
        run.setUnderline(false);
        run.setStrikeOut(false);
    }
    const QList<quint32> blanks = run.rawFont().glyphIndexesForString(QStringLiteral(" \u00a0\t"));
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QList<quint32> keptGlyphs;
    QList<QPointF> keptPositions;
    keptGlyphs.reserve(glyphs.size());
    keptPositions.reserve(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (blanks.contains(glyphs[i])) continue;
        keptGlyphs << glyphs[i];
        keptPositions << positions[i];
    }
    if (keptGlyphs.isEmpty()) return false;
    if (keptGlyphs.size() != glyphs.size()) {
        run.setGlyphIndexes(keptGlyphs);
        run.setPositions(keptPositions);
    }
    return true;
}

void drawRuns(QPainter& p, QPointF origin, const QList<QGlyphRun>& runs, const QList<QRectF>& decorations) {
    for (const QRectF& r : decorations)
        p.fillRect(r.translated(origin), p.pen().color());
    for (const QGlyphRun& run : runs)
        p.drawGlyphRun(origin, run);
}

} // namespace

std::optional<LaidLine> layOutLine(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return std::nullopt;
    return LaidLine{layout.glyphRuns(), line.naturalTextWidth(), line.ascent()};
}

ShapedLine shapeLine(const QFont& font, const QString& text) {
    ShapedLine shaped;
    std::optional<LaidLine> laid = layOutLine(font, text);
    if (!laid) return shaped;
    shaped.width = laid->width;
    shaped.ascent = laid->ascent;
    for (QGlyphRun& run : laid->runs)
        if (withoutSpaces(run, shaped.decorations, QPointF())) shaped.runs << run;
    return shaped;
}

void drawShapedLine(QPainter& p, QPointF baseline, const ShapedLine& line) {
    // The runs' positions stand on the line's baseline, one ascent below the layout's top.
    drawRuns(p, QPointF(baseline.x(), baseline.y() - line.ascent), line.runs, line.decorations);
}

void drawDocument(QPainter& p, const QTextDocument& doc, QPointF origin) {
    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const QPen pen = p.pen();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QPointF at = origin + layout->blockBoundingRect(block).topLeft();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QBrush fg = fragment.charFormat().foreground();
            p.setPen(fg.style() == Qt::NoBrush ? QColor(Qt::black) : fg.color());
            QList<QGlyphRun> runs;
            QList<QRectF> decorations;
            for (QGlyphRun run : fragment.glyphRuns())
                if (withoutSpaces(run, decorations, QPointF())) runs << run;
            drawRuns(p, at, runs, decorations);
        }
    }
    p.setPen(pen);
}

QRectF linesBounds(const QTextDocument& doc) {
    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    QRectF bounds;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // The lines stand where the block's glyph runs stand: from the block's top-left corner.
        const QPointF at = layout->blockBoundingRect(block).topLeft();
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double spare = line.height() / 4;
            bounds |= QRectF(at.x() + line.x() - spare, at.y() + line.y(),
                             line.naturalTextWidth() + 2 * spare, line.height());
        }
    }
    return bounds;
}

} // namespace report
