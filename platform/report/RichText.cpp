#include "RichText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>
#include <utility>
#include <vector>

namespace report {

namespace {

// Loads a memo into the document. Memos without the RTF header are plain text.
// TODO(rtf): formatted memos through the RTF codec of platform/rtf once it is in the build.
void loadMemo(const QString& memo, QTextDocument& doc) { doc.setPlainText(memo); }

// Point sizes would be turned into pixels at whatever resolution the document is drawn at; sizes in
// units keep the layout the same everywhere.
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
}

}  // namespace

QString richTextHtml(const QString& memo, const PageFont& font) {
    QTextDocument doc;
    setUp(doc, font);
    loadMemo(memo, doc);
    pointsToUnits(doc);
    return doc.toHtml();
}

void layoutRichText(QTextDocument& doc, const QString& html, const PageFont& font, Units width) {
    setUp(doc, font);
    doc.setHtml(html);
    pointsToUnits(doc);  // in case the HTML came from elsewhere with point sizes
    doc.setTextWidth(width);
}

}  // namespace report
