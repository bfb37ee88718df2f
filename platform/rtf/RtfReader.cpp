#include "RtfReader.h"

#include "RtfCharsets.h"
#include "RtfLexer.h"
#include "RtfUnits.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <climits>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {
namespace {

enum class Cmd {
    Ansi,
    AnsiCpg,
    Pc,
    Pca,
    Deff,
    FontTable,
    ColorTable,
    SkipDestination,
    Font,
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    FontSize,
    Color,
    Highlight,
    Plain,
    Pard,
    Par,
    Line,
    Tab,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    Unicode,
    UnicodeSkip,
    Character
};

struct Command {
    Cmd cmd;
    char16_t ch = 0; // Character: the character the word stands for
};

const std::unordered_map<std::string_view, Command>& commands() {
    static const std::unordered_map<std::string_view, Command> table = [] {
        std::unordered_map<std::string_view, Command> t = {
            {"ansi", {Cmd::Ansi}},
            {"ansicpg", {Cmd::AnsiCpg}},
            {"pc", {Cmd::Pc}},
            {"pca", {Cmd::Pca}},
            {"deff", {Cmd::Deff}},
            {"fonttbl", {Cmd::FontTable}},
            {"colortbl", {Cmd::ColorTable}},
            {"f", {Cmd::Font}},
            {"fcharset", {Cmd::FontCharset}},
            {"cpg", {Cmd::FontCodePage}},
            {"red", {Cmd::Red}},
            {"green", {Cmd::Green}},
            {"blue", {Cmd::Blue}},
            {"b", {Cmd::Bold}},
            {"i", {Cmd::Italic}},
            {"ulnone", {Cmd::UnderlineNone}},
            {"strike", {Cmd::Strike}},
            {"striked", {Cmd::Strike}},
            {"v", {Cmd::Hidden}},
            {"fs", {Cmd::FontSize}},
            {"cf", {Cmd::Color}},
            {"highlight", {Cmd::Highlight}},
            {"cb", {Cmd::Highlight}},
            {"plain", {Cmd::Plain}},
            {"pard", {Cmd::Pard}},
            {"par", {Cmd::Par}},
            {"sect", {Cmd::Par}},
            {"page", {Cmd::Par}},
            {"row", {Cmd::Par}},
            {"line", {Cmd::Line}},
            {"tab", {Cmd::Tab}},
            {"cell", {Cmd::Tab}},
            {"ql", {Cmd::AlignLeft}},
            {"qc", {Cmd::AlignCenter}},
            {"qr", {Cmd::AlignRight}},
            {"qj", {Cmd::AlignJustify}},
            {"li", {Cmd::LeftIndent}},
            {"lin", {Cmd::LeftIndent}},
            {"ri", {Cmd::RightIndent}},
            {"rin", {Cmd::RightIndent}},
            {"fi", {Cmd::FirstIndent}},
            {"sb", {Cmd::SpaceBefore}},
            {"sa", {Cmd::SpaceAfter}},
            {"u", {Cmd::Unicode}},
            {"uc", {Cmd::UnicodeSkip}},
            {"emdash", {Cmd::Character, 0x2014}},
            {"endash", {Cmd::Character, 0x2013}},
            {"bullet", {Cmd::Character, 0x2022}},
            {"lquote", {Cmd::Character, 0x2018}},
            {"rquote", {Cmd::Character, 0x2019}},
            {"ldblquote", {Cmd::Character, 0x201C}},
            {"rdblquote", {Cmd::Character, 0x201D}},
            {"emspace", {Cmd::Character, 0x2003}},
            {"enspace", {Cmd::Character, 0x2002}},
            {"qmspace", {Cmd::Character, 0x2005}},
            {"zwj", {Cmd::Character, 0x200D}},
            {"zwnj", {Cmd::Character, 0x200C}},
        };
        // Every kind of underline reads as underline.
        for (const char* w :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t.emplace(w, Command{Cmd::Underline});
        // Destinations that hold no text of the memo.
        for (const char* w : {"stylesheet",
                              "info",
                              "pict",
                              "object",
                              "objdata",
                              "header",
                              "headerl",
                              "headerr",
                              "headerf",
                              "footer",
                              "footerl",
                              "footerr",
                              "footerf",
                              "footnote",
                              "annotation",
                              "atnid",
                              "atnauthor",
                              "xe",
                              "tc",
                              "txe",
                              "rxe",
                              "fldinst",
                              "datafield",
                              "themedata",
                              "colorschememapping",
                              "latentstyles",
                              "listtable",
                              "listoverridetable",
                              "rsidtbl",
                              "generator",
                              "pgdsctbl",
                              "filetbl",
                              "revtbl",
                              "xmlnstbl",
                              "bkmkstart",
                              "bkmkend",
                              "pn",
                              "nonshppict",
                              "shp",
                              "shpinst",
                              "mmathPr",
                              "fchars",
                              "lchars",
                              "template",
                              "userprops",
                              "docvar",
                              "author",
                              "operator",
                              "title",
                              "subject",
                              "keywords",
                              "comment",
                              "doccomm",
                              "falt",
                              "panose"})
            t.emplace(w, Command{Cmd::SkipDestination});
        return t;
    }();
    return table;
}

struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int font = -1; // -1: the document's default font
    int halfPoints = kDefaultHalfPoints;
    int color = 0; // index into the colour table; 0 is "auto"
    int highlight = 0;
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;
};

enum class Destination { Body, FontTable, ColorTable, Skip };

struct Group {
    CharState ch;
    ParaState para;
    int unicodeSkip = 1;
    Destination dest = Destination::Body;
};

struct FontEntry {
    QString family;
    QByteArray nameBytes;
    int charset = -1;
    int codePage = 0;
    bool named = false;
};

// Families that Windows 9x offered per script ("Arial Cyr") are the same faces as the plain family.
QString plainFamily(QString name) {
    name = name.trimmed();
    for (const char* suffix : {" Cyr", " CE", " Greek", " Tur", " Baltic"}) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive) && name.size() > int(strlen(suffix)))
            return name.chopped(int(strlen(suffix)));
    }
    return name;
}

constexpr int kMaxIndentTwips = 31680; // 22 inches: wider than any page
constexpr int kMaxHalfPoints = 3276;   // 1638 points
constexpr int kMaxNameBytes = 256;

class Parser {
public:
    Parser(QTextDocument& document, bool rawTextIsUtf8)
        : m_cursor(&document)
        , m_rawTextIsUtf8(rawTextIsUtf8) {}

    void run(QByteArrayView data) {
        RtfLexer lexer(data);
        m_cursor.beginEditBlock();
        for (RtfToken token = lexer.next(); token.kind != RtfToken::End && !m_done; token = lexer.next())
            handle(token);
        finishParagraph(false);
        m_cursor.endEditBlock();
    }

private:
    Group& cur() { return m_stack.back(); }

    void handle(const RtfToken& token) {
        switch (token.kind) {
        case RtfToken::GroupOpen:
            openGroup();
            return;
        case RtfToken::GroupClose:
            closeGroup();
            return;
        default:
            break;
        }
        if (m_stack.empty()) return; // nothing counts before the outer brace
        if (m_pendingSkip > 0 && skipFallback(token)) return;
        switch (token.kind) {
        case RtfToken::ControlWord:
            controlWord(token);
            break;
        case RtfToken::ControlSymbol:
            controlSymbol(token.symbol);
            break;
        case RtfToken::Text:
            text(token.word);
            break;
        case RtfToken::HexByte:
            bytes(QByteArrayView(reinterpret_cast<const char*>(&token.byte), 1), false);
            break;
        default:
            break; // \bin data: never text
        }
    }

    // After \uN the next \ucN characters are the fallback for readers without Unicode.
    bool skipFallback(const RtfToken& token) {
        if (token.kind == RtfToken::Text) {
            const qsizetype n = qMin<qsizetype>(m_pendingSkip, token.word.size());
            m_pendingSkip -= int(n);
            if (n < token.word.size()) {
                RtfToken rest = token;
                rest.word = token.word.sliced(n);
                text(rest.word);
            }
            return true;
        }
        --m_pendingSkip;
        return true;
    }

    void openGroup() {
        m_pendingSkip = 0;
        if (m_stack.empty()) {
            m_stack.push_back(Group{});
            return;
        }
        if (int(m_stack.size()) >= RtfReader::kMaxDepth) {
            ++m_overflow;
            return;
        }
        m_stack.push_back(cur());
    }

    void closeGroup() {
        m_pendingSkip = 0;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_stack.empty()) {
            m_done = true;
            return;
        }
        if (cur().dest == Destination::FontTable) nameFont();
        if (m_stack.size() == 1) {
            m_done = true; // the outer group has closed: the document ends here
            return;
        }
        m_stack.pop_back();
    }

    void controlSymbol(char symbol) {
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            bytes(QByteArrayView(&symbol, 1), false);
            break;
        case '~':
            addChar(0x00A0);
            break;
        case '-':
            addChar(0x00AD);
            break;
        case '_':
            addChar(0x2011);
            break;
        case '\n':
            paragraphBreak();
            break;
        case '*':
            cur().dest = Destination::Skip;
            break;
        default:
            break;
        }
    }

    void controlWord(const RtfToken& token) {
        const auto& table = commands();
        const auto it = table.find(std::string_view(token.word.data(), size_t(token.word.size())));
        if (it == table.end()) return;
        Group& g = cur();
        if (g.dest == Destination::Skip) return;
        const int p = token.param;
        const bool on = !token.hasParam || p != 0;
        switch (it->second.cmd) {
        case Cmd::Ansi:
            m_docCodePage = 1252;
            return;
        case Cmd::AnsiCpg:
            if (token.hasParam && p > 0) m_docCodePage = p;
            return;
        case Cmd::Pc:
            m_docCodePage = 437;
            return;
        case Cmd::Pca:
            m_docCodePage = 850;
            return;
        case Cmd::Deff:
            m_defaultFont = p;
            return;
        case Cmd::FontTable:
            g.dest = Destination::FontTable;
            return;
        case Cmd::ColorTable:
            g.dest = Destination::ColorTable;
            m_colors.clear();
            return;
        case Cmd::SkipDestination:
            g.dest = Destination::Skip;
            return;
        case Cmd::UnicodeSkip:
            g.unicodeSkip = qBound(0, p, 16);
            return;
        default:
            break;
        }
        if (g.dest == Destination::FontTable) {
            fontTableWord(it->second.cmd, p);
            return;
        }
        if (g.dest == Destination::ColorTable) {
            const int v = qBound(0, p, 255);
            switch (it->second.cmd) {
            case Cmd::Red:
                m_red = v;
                m_hasComponent = true;
                break;
            case Cmd::Green:
                m_green = v;
                m_hasComponent = true;
                break;
            case Cmd::Blue:
                m_blue = v;
                m_hasComponent = true;
                break;
            default:
                break;
            }
            return;
        }
        CharState& ch = g.ch;
        ParaState& para = g.para;
        switch (it->second.cmd) {
        case Cmd::Font:
            ch.font = p;
            break;
        case Cmd::Bold:
            ch.bold = on;
            break;
        case Cmd::Italic:
            ch.italic = on;
            break;
        case Cmd::Underline:
            ch.underline = on;
            break;
        case Cmd::UnderlineNone:
            ch.underline = false;
            break;
        case Cmd::Strike:
            ch.strike = on;
            break;
        case Cmd::Hidden:
            ch.hidden = on;
            break;
        case Cmd::FontSize:
            ch.halfPoints = p > 0 ? qMin(p, kMaxHalfPoints) : kDefaultHalfPoints;
            break;
        case Cmd::Color:
            ch.color = qMax(0, p);
            break;
        case Cmd::Highlight:
            ch.highlight = qMax(0, p);
            break;
        case Cmd::Plain:
            ch = CharState{};
            break;
        case Cmd::Pard:
            para = ParaState{};
            break;
        case Cmd::Par:
            paragraphBreak();
            break;
        case Cmd::Line:
            addChar(QChar::LineSeparator);
            break;
        case Cmd::Tab:
            addChar(u'\t');
            break;
        case Cmd::AlignLeft:
            para.align = Qt::AlignLeft;
            break;
        case Cmd::AlignCenter:
            para.align = Qt::AlignHCenter;
            break;
        case Cmd::AlignRight:
            para.align = Qt::AlignRight;
            break;
        case Cmd::AlignJustify:
            para.align = Qt::AlignJustify;
            break;
        case Cmd::LeftIndent:
            para.leftTwips = qBound(-kMaxIndentTwips, p, kMaxIndentTwips);
            break;
        case Cmd::RightIndent:
            para.rightTwips = qBound(-kMaxIndentTwips, p, kMaxIndentTwips);
            break;
        case Cmd::FirstIndent:
            para.firstTwips = qBound(-kMaxIndentTwips, p, kMaxIndentTwips);
            break;
        case Cmd::SpaceBefore:
            para.beforeTwips = qBound(0, p, kMaxIndentTwips);
            break;
        case Cmd::SpaceAfter:
            para.afterTwips = qBound(0, p, kMaxIndentTwips);
            break;
        case Cmd::Unicode: {
            int unit = p < 0 ? p + 65536 : p;
            addChar(unit >= 0 && unit <= 0xFFFF ? char16_t(unit) : char16_t(0xFFFD));
            m_pendingSkip = g.unicodeSkip;
            break;
        }
        case Cmd::Character:
            addChar(it->second.ch);
            break;
        default:
            break;
        }
    }

    void fontTableWord(Cmd cmd, int p) {
        switch (cmd) {
        case Cmd::Font:
            nameFont();
            m_definedFont = p;
            m_fonts[p] = FontEntry{};
            break;
        case Cmd::FontCharset:
            if (m_definedFont != kNoFont) m_fonts[m_definedFont].charset = p;
            break;
        case Cmd::FontCodePage:
            if (m_definedFont != kNoFont) m_fonts[m_definedFont].codePage = p;
            break;
        default:
            break;
        }
    }

    // The font whose name was being read gets it, decoded in its own code page.
    void nameFont() {
        if (m_definedFont == kNoFont) return;
        FontEntry& font = m_fonts[m_definedFont];
        if (!font.named) {
            font.named = true;
            QString name;
            if (m_rawTextIsUtf8) {
                name = QString::fromUtf8(font.nameBytes);
            } else {
                const int cp = codePageOf(font);
                for (char b : std::as_const(font.nameBytes))
                    name += QChar(codepage::decodeByte(uint8_t(b), cp));
            }
            font.family = plainFamily(name);
            font.nameBytes.clear();
        }
        m_definedFont = kNoFont;
    }

    void text(QByteArrayView run) { bytes(run, m_rawTextIsUtf8); }

    // Literal bytes, or one \'hh byte, in the destination in force.
    void bytes(QByteArrayView run, bool utf8) {
        Group& g = cur();
        switch (g.dest) {
        case Destination::Skip:
            return;
        case Destination::ColorTable:
            for (char b : run) {
                if (b == ';') {
                    m_colors.push_back(m_hasComponent ? QColor(m_red, m_green, m_blue) : QColor());
                    m_red = m_green = m_blue = 0;
                    m_hasComponent = false;
                }
            }
            return;
        case Destination::FontTable:
            for (char b : run) {
                if (b == ';') {
                    nameFont();
                } else if (m_definedFont != kNoFont) {
                    FontEntry& font = m_fonts[m_definedFont];
                    if (!font.named && font.nameBytes.size() < kMaxNameBytes) font.nameBytes.append(b);
                }
            }
            return;
        case Destination::Body:
            break;
        }
        if (g.ch.hidden) return;
        if (utf8) {
            for (QChar c : QString::fromUtf8(run))
                addChar(c.unicode());
            return;
        }
        const int cp = textCodePage();
        for (char b : run)
            addChar(codepage::decodeByte(uint8_t(b), cp));
    }

    int codePageOf(const FontEntry& font) const {
        if (font.codePage > 0) return font.codePage;
        if (font.charset >= 0) return codePageOfCharset(font.charset, m_docCodePage);
        return m_docCodePage;
    }

    int textCodePage() const {
        const int f = m_stack.back().ch.font >= 0 ? m_stack.back().ch.font : m_defaultFont;
        const auto it = m_fonts.constFind(f);
        return it == m_fonts.cend() ? m_docCodePage : codePageOf(*it);
    }

    void addChar(char16_t c) {
        Group& g = cur();
        if (g.dest != Destination::Body || g.ch.hidden) return;
        if (c == QChar::ParagraphSeparator) {
            paragraphBreak();
            return;
        }
        // Control characters and the document's own structure marks are not text.
        if ((c < 0x20 && c != u'\t') || c == 0xFDD0 || c == 0xFDD1 || c == QChar::ObjectReplacementCharacter)
            return;
        if (m_blockPending) {
            flush();
            m_cursor.insertBlock(QTextBlockFormat(), charFormat(g.ch));
            m_blockPending = false;
        }
        if (!m_pending.isEmpty() && !(m_pendingState == g.ch)) flush();
        m_pendingState = g.ch;
        m_pending += QChar(c);
    }

    void flush() {
        if (m_pending.isEmpty()) return;
        m_cursor.insertText(m_pending, charFormat(m_pendingState));
        m_pending.clear();
    }

    void paragraphBreak() {
        if (cur().dest != Destination::Body) return;
        if (m_blockPending) m_cursor.insertBlock(QTextBlockFormat(), charFormat(cur().ch));
        finishParagraph(true);
        m_blockPending = true;
    }

    // Paragraph properties in force at its end are the paragraph's.
    void finishParagraph(bool byMark) {
        flush();
        if (m_stack.empty() || (!byMark && m_blockPending))
            return; // no document at all, or the last paragraph mark closed the last paragraph
        if (m_cursor.block().length() <= 1) m_cursor.setBlockCharFormat(charFormat(cur().ch));
        m_cursor.setBlockFormat(blockFormat(cur().para));
    }

    QTextCharFormat charFormat(const CharState& ch) const {
        QTextCharFormat f;
        f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(ch.italic);
        f.setFontUnderline(ch.underline);
        f.setFontStrikeOut(ch.strike);
        f.setFontPointSize(ch.halfPoints / 2.0);
        const auto font = m_fonts.constFind(ch.font >= 0 ? ch.font : m_defaultFont);
        if (font != m_fonts.cend() && !font->family.isEmpty()) f.setFontFamilies(QStringList{font->family});
        if (ch.color > 0 && ch.color < m_colors.size() && m_colors[ch.color].isValid())
            f.setForeground(m_colors[ch.color]);
        if (ch.highlight > 0 && ch.highlight < m_colors.size() && m_colors[ch.highlight].isValid())
            f.setBackground(m_colors[ch.highlight]);
        return f;
    }

    static QTextBlockFormat blockFormat(const ParaState& para) {
        QTextBlockFormat f;
        f.setAlignment(para.align);
        if (para.leftTwips) f.setLeftMargin(twipsToPixels(para.leftTwips));
        if (para.rightTwips) f.setRightMargin(twipsToPixels(para.rightTwips));
        if (para.firstTwips) f.setTextIndent(twipsToPixels(para.firstTwips));
        if (para.beforeTwips) f.setTopMargin(twipsToPixels(para.beforeTwips));
        if (para.afterTwips) f.setBottomMargin(twipsToPixels(para.afterTwips));
        return f;
    }

    static constexpr int kNoFont = INT_MIN;

    QTextCursor m_cursor;
    bool m_rawTextIsUtf8;
    std::vector<Group> m_stack;
    int m_overflow = 0;
    bool m_done = false;
    int m_pendingSkip = 0;

    int m_docCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    int m_definedFont = kNoFont;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_hasComponent = false;

    QString m_pending;
    CharState m_pendingState;
    bool m_blockPending = false;
};

} // namespace

void RtfReader::read(QByteArrayView data) {
    // Loading is no edit the user could undo, as with setHtml() and setPlainText().
    const bool undo = m_document.isUndoRedoEnabled();
    m_document.setUndoRedoEnabled(false);
    m_document.clear();
    Parser parser(m_document, m_rawTextIsUtf8);
    parser.run(data);
    m_document.setUndoRedoEnabled(undo);
}

} // namespace rtf
