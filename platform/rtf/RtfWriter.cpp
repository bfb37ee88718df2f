#include "RtfWriter.h"

#include "RtfCharsets.h"
#include "RtfUnits.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace rtf {
namespace {

struct RunState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = -1;
    int halfPoints = -1;
    int color = 0;
    int highlight = 0;
    bool operator==(const RunState&) const = default;
};

struct ParaProps {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0;
    bool operator==(const ParaProps&) const = default;
};

class Writer {
public:
    explicit Writer(const QTextDocument& document)
        : m_document(document) {
        fontIndex(document.defaultFont().family()); // \deff0
    }

    QByteArray run() {
        // The body first: it decides which fonts and colours the tables list.
        QByteArray body;
        std::swap(body, m_out);
        bool first = true;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            paragraph(block, first);
            first = false;
        }
        std::swap(body, m_out);

        m_out.reserve(body.size() + 256);
        m_out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204";
            m_afterWord = true;
            QString name = m_fonts[i];
            name.remove(u';');
            text(name);
            m_out += ";}";
            m_afterWord = false;
        }
        m_out += "}\r\n";
        if (!m_colors.isEmpty()) {
            m_out += "{\\colortbl ;";
            for (const QColor& c : std::as_const(m_colors))
                m_out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                         "\\blue" + QByteArray::number(c.blue()) + ';';
            m_out += "}\r\n";
        }
        m_out += "\\viewkind4\\uc1";
        m_out += body;
        m_out += "}\r\n";
        return m_out;
    }

private:
    void paragraph(const QTextBlock& block, bool first) {
        const ParaProps props = paraProps(block.blockFormat());
        if (first || !(props == m_para)) {
            word("\\pard");
            if (first) word("\\lang1049");
            const Qt::Alignment h = props.align & Qt::AlignHorizontal_Mask;
            if (h & Qt::AlignHCenter)
                word("\\qc");
            else if (h & Qt::AlignRight)
                word("\\qr");
            else if (h & Qt::AlignJustify)
                word("\\qj");
            number("\\li", props.left);
            number("\\ri", props.right);
            number("\\fi", props.first);
            number("\\sb", props.before);
            number("\\sa", props.after);
            m_para = props;
        }
        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            runState(state(fragment.charFormat()));
            text(fragment.text());
            any = true;
        }
        if (!any) runState(state(block.charFormat())); // an empty line keeps its height
        word("\\par");
        m_out += "\r\n";
        m_afterWord = false;
    }

    ParaProps paraProps(const QTextBlockFormat& f) const {
        ParaProps p;
        p.align = f.alignment();
        p.left = pixelsToTwips(f.leftMargin() + f.indent() * m_document.indentWidth());
        p.right = pixelsToTwips(f.rightMargin());
        p.first = pixelsToTwips(f.textIndent());
        p.before = pixelsToTwips(f.topMargin());
        p.after = pixelsToTwips(f.bottomMargin());
        return p;
    }

    RunState state(const QTextCharFormat& f) {
        const QFont font = f.font().resolve(m_document.defaultFont());
        RunState s;
        s.bold = font.weight() > QFont::Medium;
        s.italic = font.italic();
        s.underline = font.underline();
        s.strike = font.strikeOut();
        s.font = fontIndex(font.family());
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
        s.halfPoints = qMax(1, int(std::lround(points * 2)));
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            s.color = colorIndex(f.foreground().color());
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            s.highlight = colorIndex(f.background().color());
        return s;
    }

    int fontIndex(const QString& family) {
        const auto it = m_fontIndex.constFind(family);
        if (it != m_fontIndex.cend()) return *it;
        const int i = int(m_fonts.size());
        m_fonts.append(family);
        m_fontIndex.insert(family, i);
        return i;
    }

    int colorIndex(const QColor& color) {
        const QRgb rgb = color.rgb();
        const auto it = m_colorIndex.constFind(rgb);
        if (it != m_colorIndex.cend()) return *it;
        m_colors.append(QColor(rgb));
        const int i = int(m_colors.size()); // entry 0 of the table is "auto"
        m_colorIndex.insert(rgb, i);
        return i;
    }

    void runState(const RunState& s) {
        if (s.font != m_run.font) number("\\f", s.font, true);
        if (s.halfPoints != m_run.halfPoints) number("\\fs", s.halfPoints, true);
        if (s.bold != m_run.bold) word(s.bold ? "\\b" : "\\b0");
        if (s.italic != m_run.italic) word(s.italic ? "\\i" : "\\i0");
        if (s.underline != m_run.underline) word(s.underline ? "\\ul" : "\\ulnone");
        if (s.strike != m_run.strike) word(s.strike ? "\\strike" : "\\strike0");
        if (s.color != m_run.color) number("\\cf", s.color, true);
        if (s.highlight != m_run.highlight) number("\\highlight", s.highlight, true);
        m_run = s;
    }

    void word(const char* w) {
        m_out += w;
        m_afterWord = true;
    }

    void number(const char* w, int value, bool always = false) {
        if (!value && !always) return;
        m_out += w;
        m_out += QByteArray::number(value);
        m_afterWord = true;
    }

    void text(const QString& s) {
        for (const QChar qc : s) {
            const char16_t c = qc.unicode();
            if (c == '\\' || c == '{' || c == '}') {
                m_out += '\\';
                m_out += char(c);
                m_afterWord = false;
            } else if (c == u'\t') {
                word("\\tab");
            } else if (c == QChar::LineSeparator) {
                word("\\line");
            } else if (c < 0x20) {
                continue;
            } else if (c < 0x80) {
                if (m_afterWord) m_out += ' ';
                m_out += char(c);
                m_afterWord = false;
            } else if (const uint8_t b = codepage::encode(c, 1251)) {
                static const char hex[] = "0123456789abcdef";
                m_out += "\\'";
                m_out += hex[b >> 4];
                m_out += hex[b & 15];
                m_afterWord = false;
            } else {
                m_out += "\\u" + QByteArray::number(int(int16_t(c))) + '?';
                m_afterWord = false;
            }
        }
    }

    const QTextDocument& m_document;
    QByteArray m_out;
    bool m_afterWord = false;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QColor> m_colors;
    QHash<QRgb, int> m_colorIndex;
    RunState m_run;
    ParaProps m_para;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument& document) {
    return Writer(document).run();
}

} // namespace rtf
