#pragma once
// Text drawn as glyph runs without their space glyphs. A PDF maps each glyph back to a character by the
// font's character map, and the report faces map the tab before the space to the space glyph, so a
// drawn space comes back as a tab when the text is copied out of the PDF. Without a space glyph the
// reader takes the gap between words for a space, as it does for most PDF writers.

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

class QFont;
class QPainter;
class QTextDocument;

namespace report {

// One line of text shaped once, for measuring and drawing alike: its advance width, spaces included, and
// what drawing it puts down, placed from the line's top-left corner (one ascent above its baseline).
struct ShapedLine {
    double width = 0;
    double ascent = 0;
    QList<QGlyphRun> runs;     // without space glyphs
    QList<QRectF> decorations; // underline and strike-out, filled in the pen's colour
};
ShapedLine shapeLine(const QFont& font, const QString& text);
// The text laid out as one line, as shapeLine lays it out: its glyph runs with the spaces' glyphs, placed
// from the line's top-left corner; none when nothing could be laid out.
struct LaidLine {
    QList<QGlyphRun> runs;
    double width = 0, ascent = 0;
};
std::optional<LaidLine> layOutLine(const QFont& font, const QString& text);
// The line with its baseline starting at `baseline`, placed exactly as QPainter::drawText places it.
void drawShapedLine(QPainter& p, QPointF baseline, const ShapedLine& line);
// A laid-out document with its top-left corner at `origin`, in its fragments' colours (black where none
// is given).
void drawDocument(QPainter& p, const QTextDocument& doc, QPointF origin = {});
// What the lines of a laid-out document cover, from its top-left corner, with a quarter of a line's
// height to spare at either side for glyphs that overhang their advance.
QRectF linesBounds(const QTextDocument& doc);

} // namespace report
