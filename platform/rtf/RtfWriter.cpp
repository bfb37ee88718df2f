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
        : document_(document) {
        fontIndex(document.defaultFont().family()); // \deff0
    }

    QByteArray run() {
        // The body first: it decides which fonts and colours the tables list.
        QByteArray body;
        std::swap(body, out_);
        bool first = true;
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            paragraph(block, first);
            first = false;
        }
        std::swap(body, out_);

        out_.reserve(body.size() + 256);
        out_ += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i) {
            out_ += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204";
            afterWord_ = true;
            QString name = fonts_[i];
            name.remove(u';');
            text(name);
            out_ += ";}";
            afterWord_ = false;
        }
        out_ += "}\r\n";
        if (!colors_.isEmpty()) {
            out_ += "{\\colortbl ;";
            for (const QColor& c : std::as_const(colors_))
                out_ += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                        "\\blue" + QByteArray::number(c.blue()) + ';';
            out_ += "}\r\n";
        }
        out_ += "\\viewkind4\\uc1";
        out_ += body;
        out_ += "}\r\n";
        return out_;
    }

private:
    void paragraph(const QTextBlock& block, bool first) {
        const ParaProps props = paraProps(block.blockFormat());
        if (first || !(props == para_)) {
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
            para_ = props;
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
        out_ += "\r\n";
        afterWord_ = false;
    }

    ParaProps paraProps(const QTextBlockFormat& f) const {
        ParaProps p;
        p.align = f.alignment();
        p.left = pixelsToTwips(f.leftMargin() + f.indent() * document_.indentWidth());
        p.right = pixelsToTwips(f.rightMargin());
        p.first = pixelsToTwips(f.textIndent());
        p.before = pixelsToTwips(f.topMargin());
        p.after = pixelsToTwips(f.bottomMargin());
        return p;
    }

    RunState state(const QTextCharFormat& f) {
        const QFont font = f.font().resolve(document_.defaultFont());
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
        const auto it = fontIndex_.constFind(family);
        if (it != fontIndex_.cend()) return *it;
        const int i = int(fonts_.size());
        fonts_.append(family);
        fontIndex_.insert(family, i);
        return i;
    }

    int colorIndex(const QColor& color) {
        const QRgb rgb = color.rgb();
        const auto it = colorIndex_.constFind(rgb);
        if (it != colorIndex_.cend()) return *it;
        colors_.append(QColor(rgb));
        const int i = int(colors_.size()); // entry 0 of the table is "auto"
        colorIndex_.insert(rgb, i);
        return i;
    }

    void runState(const RunState& s) {
        if (s.font != run_.font) number("\\f", s.font, true);
        if (s.halfPoints != run_.halfPoints) number("\\fs", s.halfPoints, true);
        if (s.bold != run_.bold) word(s.bold ? "\\b" : "\\b0");
        if (s.italic != run_.italic) word(s.italic ? "\\i" : "\\i0");
        if (s.underline != run_.underline) word(s.underline ? "\\ul" : "\\ulnone");
        if (s.strike != run_.strike) word(s.strike ? "\\strike" : "\\strike0");
        if (s.color != run_.color) number("\\cf", s.color, true);
        if (s.highlight != run_.highlight) number("\\highlight", s.highlight, true);
        run_ = s;
    }

    void word(const char* w) {
        out_ += w;
        afterWord_ = true;
    }

    void number(const char* w, int value, bool always = false) {
        if (!value && !always) return;
        out_ += w;
        out_ += QByteArray::number(value);
        afterWord_ = true;
    }

    void text(const QString& s) {
        for (const QChar qc : s) {
            const char16_t c = qc.unicode();
            if (c == '\\' || c == '{' || c == '}') {
                out_ += '\\';
                out_ += char(c);
                afterWord_ = false;
            } else if (c == u'\t') {
                word("\\tab");
            } else if (c == QChar::LineSeparator) {
                word("\\line");
            } else if (c < 0x20) {
                continue;
            } else if (c < 0x80) {
                if (afterWord_) out_ += ' ';
                out_ += char(c);
                afterWord_ = false;
            } else if (const uint8_t b = codepage::encode(c, 1251)) {
                static const char hex[] = "0123456789abcdef";
                out_ += "\\'";
                out_ += hex[b >> 4];
                out_ += hex[b & 15];
                afterWord_ = false;
            } else {
                out_ += "\\u" + QByteArray::number(int(int16_t(c))) + '?';
                afterWord_ = false;
            }
        }
    }

    const QTextDocument& document_;
    QByteArray out_;
    bool afterWord_ = false;
    QStringList fonts_;
    QHash<QString, int> fontIndex_;
    QList<QColor> colors_;
    QHash<QRgb, int> colorIndex_;
    RunState run_;
    ParaProps para_;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument& document) {
    return Writer(document).run();
}

} // namespace rtf
