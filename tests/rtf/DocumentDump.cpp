#include "DocumentDump.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>

namespace {

QString points(const QFont& font) {
    const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    return QString::number(pt) + QLatin1String("pt");
}

QString runAttributes(const QTextCharFormat& f, const QTextDocument& document) {
    const QFont font = f.font().resolve(document.defaultFont());
    QStringList a;
    if (font.weight() > QFont::Medium) a << "b";
    if (font.italic()) a << "i";
    if (font.underline()) a << "u";
    if (font.strikeOut()) a << "s";
    a << font.family() << points(font);
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        a << "c" + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        a << "bg" + f.background().color().name();
    return a.join(u' ');
}

QString twips(const char* name, double pixels) {
    const long t = std::lround(pixels * 15);
    return t ? QStringLiteral(" %1=%2").arg(QLatin1String(name)).arg(t) : QString();
}

} // namespace

QString dumpDocument(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        const Qt::Alignment h = bf.alignment() & Qt::AlignHorizontal_Mask;
        QString line = QStringLiteral("P");
        line += (h & Qt::AlignHCenter)   ? 'C'
                : (h & Qt::AlignRight)   ? 'R'
                : (h & Qt::AlignJustify) ? 'J'
                                         : 'L';
        line += twips("li", bf.leftMargin()) + twips("ri", bf.rightMargin()) + twips("fi", bf.textIndent()) +
                twips("sb", bf.topMargin()) + twips("sa", bf.bottomMargin());
        line += ':';
        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, QLatin1String("<br>"));
            text.replace(u'\t', QLatin1String("<tab>"));
            line += QStringLiteral(" [%1|%2]").arg(text, runAttributes(fragment.charFormat(), document));
            any = true;
        }
        if (!any) line += " (" + points(block.charFormat().font().resolve(document.defaultFont())) + ')';
        lines << line;
    }
    return lines.join(u'\n');
}

QString plainText(const QTextDocument& document) {
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        paragraphs << block.text().replace(QChar::LineSeparator, u'\n');
    return paragraphs.join(u'\n');
}
