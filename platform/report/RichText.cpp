#include "RichText.h"

#include "Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>
#include <utility>
#include <vector>

namespace report {

namespace {

// The codec gives indents and spacing in pixels at 96 dpi; the document here is laid out in units.
constexpr double unitsPerPixel = unitsPerInch / 96.0;

// Formatted memos keep their fonts and styles, their text sized in units (point sizes would be turned
// into pixels at whatever resolution the document is drawn at); plain text takes the document's default
// font.
void loadMemo(const QString& memo, QTextDocument& doc) {
    rtf::load(memo, doc, unitsPerPoint);
}

void pixelsToUnits(QTextDocument& doc) {
    QTextCursor c(&doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        // Whole units, as the HTML of a page of the first version carries them: the document drawn
        // straight from the run and one read back from such HTML lay out alike.
        const auto units = [](double pixels) { return std::round(pixels * unitsPerPixel); };
        if (f.leftMargin() == 0 && f.rightMargin() == 0 && f.topMargin() == 0 && f.bottomMargin() == 0 &&
            f.textIndent() == 0)
            continue; // nothing to turn into units
        f.setLeftMargin(units(f.leftMargin()));
        f.setRightMargin(units(f.rightMargin()));
        f.setTopMargin(units(f.topMargin()));
        f.setBottomMargin(units(f.bottomMargin()));
        f.setTextIndent(units(f.textIndent()));
        c.setPosition(b.position());
        c.setBlockFormat(f);
    }
}

// The same for a document read from HTML, as pages of the first version keep them.
void pointsToUnits(QTextDocument& doc) {
    std::vector<std::pair<int, int>> ranges;
    std::vector<QTextCharFormat> formats;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            QTextCharFormat f = frag.charFormat();
            if (!f.hasProperty(QTextFormat::FontPointSize)) continue;
            const double pt = f.doubleProperty(QTextFormat::FontPointSize);
            f.clearProperty(QTextFormat::FontPointSize);
            f.setProperty(QTextFormat::FontPixelSize, int(std::lround(pt * unitsPerPoint)));
            ranges.emplace_back(frag.position(), frag.position() + frag.length());
            formats.push_back(f);
        }
    }
    QTextCursor c(&doc);
    for (size_t i = 0; i < ranges.size(); ++i) {
        c.setPosition(ranges[i].first);
        c.setPosition(ranges[i].second, QTextCursor::KeepAnchor);
        c.setCharFormat(formats[i]);
    }
}

void setUp(QTextDocument& doc, const PageFont& font) {
    doc.setDefaultFont(toQFont(font));
    doc.setUseDesignMetrics(true);
    doc.setDocumentMargin(0);
    doc.setIndentWidth(40 * unitsPerPixel); // Qt's default indent step of 40 pixels
}

} // namespace

namespace {
void loadInUnits(QTextDocument& doc, const QString& memo, const PageFont& font) {
    setUp(doc, font);
    loadMemo(memo, doc);
    pixelsToUnits(doc);
}
} // namespace

namespace {
// A noncharacter of Unicode, kept for a program's own use: no memo begins with it, and no HTML.
constexpr QChar memoMark(0xFDD0);
} // namespace

QString storedMemo(const QString& memo) {
    return memoMark + memo;
}

PreparedRichText prepareRichText(const QString& memo, const PageFont& font, Units width) {
    PreparedRichText out;
    out.stored = storedMemo(memo);
    out.document = std::make_shared<QTextDocument>();
    loadInUnits(*out.document, memo, font);
    out.document->setTextWidth(width);
    return out;
}

void layoutRichText(QTextDocument& doc, const QString& stored, const PageFont& font, Units width) {
    if (stored.startsWith(memoMark)) {
        loadInUnits(doc, stored.mid(1), font);
    } else {
        setUp(doc, font);
        doc.setHtml(stored);
        pointsToUnits(doc); // in case the HTML came from elsewhere with point sizes
    }
    doc.setTextWidth(width);
}

} // namespace report
