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
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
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
    ReadDestination,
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
            {"nestrow", {Cmd::Par}},
            {"line", {Cmd::Line}},
            {"tab", {Cmd::Tab}},
            {"cell", {Cmd::Tab}},
            {"nestcell", {Cmd::Tab}},
            // The properties of a nested table's row: its cells' text, when a writer puts it there, is
            // text of the memo. Nested tables read as their cells' text, a tab after each cell.
            {"nesttableprops", {Cmd::ReadDestination}},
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
        for (const char* w :
             {"stylesheet", "info", "pict", "object", "objdata", "header", "headerl", "headerr", "headerf",
              "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor", "xe",
              "tc", "txe", "rxe", "fldinst", "datafield", "themedata", "colorschememapping", "latentstyles",
              "listtable", "listoverridetable", "rsidtbl", "generator", "pgdsctbl", "filetbl", "revtbl",
              "xmlnstbl", "bkmkstart", "bkmkend", "pn", "nonshppict", "shp", "shpinst", "mmathPr", "fchars",
              "lchars", "template", "userprops", "docvar", "author", "operator", "title", "subject",
              "keywords", "comment", "doccomm", "falt", "panose",
              // the same text as the nested tables, for readers that have none
              "nonesttables"})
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
    Parser(QTextDocument& document, bool rawTextIsUtf8, double textSizePerPoint)
        : cursor_(&document)
        , rawTextIsUtf8_(rawTextIsUtf8)
        , textSizePerPoint_(textSizePerPoint) {}

    void run(QByteArrayView data) {
        RtfLexer lexer(data);
        cursor_.beginEditBlock();
        for (RtfToken token = lexer.next(); token.kind != RtfToken::End && !done_; token = lexer.next())
            handle(token);
        finishParagraph(false);
        cursor_.endEditBlock();
    }

private:
    Group& cur() { return stack_.back(); }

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
        if (stack_.empty()) return; // nothing counts before the outer brace
        if (pendingSkip_ > 0 && skipFallback(token)) return;
        // \* marks a destination a reader may skip when it does not know it; the word after it says.
        if (std::exchange(starred_, false)) {
            const bool known = token.kind == RtfToken::ControlWord && [&] {
                const auto it =
                    commands().find(std::string_view(token.word.data(), size_t(token.word.size())));
                return it != commands().end() && it->second.cmd == Cmd::ReadDestination;
            }();
            if (!known) cur().dest = Destination::Skip;
        }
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
            const qsizetype n = qMin<qsizetype>(pendingSkip_, token.word.size());
            pendingSkip_ -= int(n);
            if (n < token.word.size()) {
                RtfToken rest = token;
                rest.word = token.word.sliced(n);
                text(rest.word);
            }
            return true;
        }
        --pendingSkip_;
        return true;
    }

    void openGroup() {
        pendingSkip_ = 0;
        starred_ = false;
        if (stack_.empty()) {
            stack_.push_back(Group{});
            return;
        }
        if (int(stack_.size()) >= RtfReader::kMaxDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(cur());
    }

    void closeGroup() {
        pendingSkip_ = 0;
        starred_ = false;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.empty()) {
            done_ = true;
            return;
        }
        if (cur().dest == Destination::FontTable) nameFont();
        if (stack_.size() == 1) {
            done_ = true; // the outer group has closed: the document ends here
            return;
        }
        stack_.pop_back();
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
            starred_ = true;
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
            docCodePage_ = 1252;
            return;
        case Cmd::AnsiCpg:
            if (token.hasParam && p > 0) docCodePage_ = p;
            return;
        case Cmd::Pc:
            docCodePage_ = 437;
            return;
        case Cmd::Pca:
            docCodePage_ = 850;
            return;
        case Cmd::Deff:
            defaultFont_ = p;
            return;
        case Cmd::FontTable:
            g.dest = Destination::FontTable;
            return;
        case Cmd::ColorTable:
            g.dest = Destination::ColorTable;
            colors_.clear();
            return;
        case Cmd::SkipDestination:
            g.dest = Destination::Skip;
            return;
        case Cmd::ReadDestination:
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
                red_ = v;
                hasComponent_ = true;
                break;
            case Cmd::Green:
                green_ = v;
                hasComponent_ = true;
                break;
            case Cmd::Blue:
                blue_ = v;
                hasComponent_ = true;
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
            pendingSkip_ = g.unicodeSkip;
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
            definedFont_ = p;
            fonts_[p] = FontEntry{};
            break;
        case Cmd::FontCharset:
            if (definedFont_ != kNoFont) fonts_[definedFont_].charset = p;
            break;
        case Cmd::FontCodePage:
            if (definedFont_ != kNoFont) fonts_[definedFont_].codePage = p;
            break;
        default:
            break;
        }
    }

    // The font whose name was being read gets it, decoded in its own code page.
    void nameFont() {
        if (definedFont_ == kNoFont) return;
        FontEntry& font = fonts_[definedFont_];
        if (!font.named) {
            font.named = true;
            QString name;
            if (rawTextIsUtf8_) {
                name = QString::fromUtf8(font.nameBytes);
            } else {
                const int cp = codePageOf(font);
                for (char b : std::as_const(font.nameBytes))
                    name += QChar(codepage::decodeByte(uint8_t(b), cp));
            }
            font.family = plainFamily(name);
            font.nameBytes.clear();
        }
        definedFont_ = kNoFont;
    }

    void text(QByteArrayView run) { bytes(run, rawTextIsUtf8_); }

    // Literal bytes, or one \'hh byte, in the destination in force.
    void bytes(QByteArrayView run, bool utf8) {
        Group& g = cur();
        switch (g.dest) {
        case Destination::Skip:
            return;
        case Destination::ColorTable:
            for (char b : run) {
                if (b == ';') {
                    colors_.push_back(hasComponent_ ? QColor(red_, green_, blue_) : QColor());
                    red_ = green_ = blue_ = 0;
                    hasComponent_ = false;
                }
            }
            return;
        case Destination::FontTable:
            for (char b : run) {
                if (b == ';') {
                    nameFont();
                } else if (definedFont_ != kNoFont) {
                    FontEntry& font = fonts_[definedFont_];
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
        if (font.charset >= 0) return codePageOfCharset(font.charset, docCodePage_);
        return docCodePage_;
    }

    int textCodePage() const {
        const int f = stack_.back().ch.font >= 0 ? stack_.back().ch.font : defaultFont_;
        const auto it = fonts_.constFind(f);
        return it == fonts_.cend() ? docCodePage_ : codePageOf(*it);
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
        if (blockPending_) {
            flush();
            cursor_.insertBlock(QTextBlockFormat(), charFormat(g.ch));
            blockPending_ = false;
        }
        if (!pending_.isEmpty() && !(pendingState_ == g.ch)) flush();
        pendingState_ = g.ch;
        pending_ += QChar(c);
    }

    void flush() {
        if (pending_.isEmpty()) return;
        QTextCharFormat format = charFormat(pendingState_);
        if (textSizePerPoint_ > 0) {
            format.clearProperty(QTextFormat::FontPointSize);
            format.setProperty(QTextFormat::FontPixelSize,
                               int(std::lround(pendingState_.halfPoints / 2.0 * textSizePerPoint_)));
        }
        cursor_.insertText(pending_, format);
        pending_.clear();
    }

    void paragraphBreak() {
        if (cur().dest != Destination::Body) return;
        if (blockPending_) cursor_.insertBlock(QTextBlockFormat(), charFormat(cur().ch));
        finishParagraph(true);
        blockPending_ = true;
    }

    // Paragraph properties in force at its end are the paragraph's.
    void finishParagraph(bool byMark) {
        flush();
        if (stack_.empty() || (!byMark && blockPending_))
            return; // no document at all, or the last paragraph mark closed the last paragraph
        if (cursor_.block().length() <= 1) cursor_.setBlockCharFormat(charFormat(cur().ch));
        cursor_.setBlockFormat(blockFormat(cur().para));
    }

    QTextCharFormat charFormat(const CharState& ch) const {
        QTextCharFormat f;
        f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(ch.italic);
        f.setFontUnderline(ch.underline);
        f.setFontStrikeOut(ch.strike);
        f.setFontPointSize(ch.halfPoints / 2.0);
        const auto font = fonts_.constFind(ch.font >= 0 ? ch.font : defaultFont_);
        if (font != fonts_.cend() && !font->family.isEmpty()) f.setFontFamilies(QStringList{font->family});
        if (ch.color > 0 && ch.color < colors_.size() && colors_[ch.color].isValid())
            f.setForeground(colors_[ch.color]);
        if (ch.highlight > 0 && ch.highlight < colors_.size() && colors_[ch.highlight].isValid())
            f.setBackground(colors_[ch.highlight]);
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

    QTextCursor cursor_;
    bool rawTextIsUtf8_;
    double textSizePerPoint_;
    std::vector<Group> stack_;
    int overflow_ = 0;
    bool done_ = false;
    int pendingSkip_ = 0;
    bool starred_ = false; // \* came last: the next word names a destination to skip unless we read it

    int docCodePage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, FontEntry> fonts_;
    int definedFont_ = kNoFont;
    QList<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool hasComponent_ = false;

    QString pending_;
    CharState pendingState_;
    bool blockPending_ = false;
};

} // namespace

void RtfReader::read(QByteArrayView data) {
    // Loading is no edit the user could undo, as with setHtml() and setPlainText().
    const bool undo = document_.isUndoRedoEnabled();
    document_.setUndoRedoEnabled(false);
    // A new document has nothing to clear, and clearing costs as much as reading a short memo.
    if (!document_.isEmpty()) document_.clear();
    Parser parser(document_, rawTextIsUtf8_, textSizePerPoint_);
    parser.run(data);
    document_.setUndoRedoEnabled(undo);
}

} // namespace rtf
