// Reading RTF as rich edit controls write it: text, code pages, formatting, skipped parts.
#include "DocumentDump.h"
#include "Rtf.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

class TestRtfRead : public QObject {
    Q_OBJECT

private slots:
    void readsRichEditRtf_data();
    void readsRichEditRtf();
    void readsMemoString_data();
    void readsMemoString();
    void detectsRtf_data();
    void detectsRtf();
    void loadsPlainText_data();
    void loadsPlainText();
    void survivesMalformedInput_data();
    void survivesMalformedInput();
};

namespace {

// Runs without a font of their own show this family.
QFont defaultFont() {
    return QFont(QStringLiteral("Liberation Serif"), 9);
}

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

void TestRtfRead::readsRichEditRtf_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("cp1251 escapes")
        << QByteArray(R"rtf({\rtf1\ansi\ansicpg1251\deff0\deflang1049{\fonttbl{\f0\fnil\fcharset204 Arial;}}
\viewkind4\uc1\pard\lang1049\f0\fs20 \'cf\'f0\'e8\'e2\'e5\'f2, \'ec\'e8\'f0!\par
}
)rtf") << u8("PL: [Привет, мир!|Arial 10pt]");

    QTest::newRow("unicode escapes")
        << QByteArray(R"rtf({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fcharset0 Arial;}}
{\*\generator Msftedit 5.41.21.2510;}\viewkind4\uc1\pard\f0\fs20\u1055?\u1088?\u1080?\u1074?\u1077?\u1090?\par
}
)rtf") << u8("PL: [Привет|Arial 10pt]");

    QTest::newRow("bold runs, fonts, sizes, colours")
        << QByteArray(
               R"rtf({\rtf1\ansi\ansicpg1251\deff0\deflang1049{\fonttbl{\f0\froman\fprq2\fcharset204 Times New Roman;}{\f1\fswiss\fprq2\fcharset204{\*\fname Arial;}Arial CYR;}}
{\colortbl ;\red255\green0\blue0;\red0\green0\blue128;}
\viewkind4\uc1\pard\lang1049\f0\fs24 \'cf\'ee\'f1\'f2\'e0\'ed\'ee\'e2\'eb\'e5\'ed\'e8\'e5 \b\'b9 15\b0  \'ee\'f2 \cf1\f1\fs20 12.03.2024\cf0\f0\fs24 . \cf2\i\'c8\'f1\'ef\'ee\'eb\'ed\'e8\'f2\'fc\i0\cf0\par
}
)rtf")
        << u8("PL: [Постановление |Times New Roman 12pt] [№ 15|b Times New Roman 12pt] [ от |Times New Roman "
              "12pt] "
              "[12.03.2024|Arial 10pt c#ff0000] [. |Times New Roman 12pt] [Исполнить|i Times New Roman 12pt "
              "c#000080]");

    QTest::newRow("alignment, indents, paragraphs")
        << QByteArray(R"rtf({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fnil\fcharset204 Arial;}}
\viewkind4\uc1\pard\qc\f0\fs28\b\'c7\'e0\'e3\'ee\'eb\'ee\'e2\'ee\'ea\b0\fs20\par
\par
\pard\qj\li720\ri360\fi-360 \'d2\'e5\'ea\'f1\'f2\par
\pard\qr\sb120\sa240 \'cf\'ee\'e4\'ef\'e8\'f1\'fc\par
}
)rtf")
        << u8("PC: [Заголовок|b Arial 14pt]\n"
              "PC: (10pt)\n"
              "PJ li=720 ri=360 fi=-360: [Текст|Arial 10pt]\n"
              "PR sb=120 sa=240: [Подпись|Arial 10pt]");

    QTest::newRow("line breaks, tabs, special characters")
        << QByteArray(
               R"rtf({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fnil\fcharset204 Arial;}}\viewkind4\uc1\pard\f0\fs20 1.\tab\'c8\'ed\'e2\'e5\'ed\'f2\'e0\'f0\'fc\line 2.\tab\ldblquote\'c0\rdblquote\~\emdash\{x\}\\\par})rtf")
        << u8("PL: [1.<tab>Инвентарь<br>2.<tab>“А”\u00A0—{x}\\|Arial 10pt]");

    QTest::newRow("Western settings, Cyrillic fonts")
        << QByteArray(
               R"rtf({\rtf1\ansi\ansicpg1252\deff0\deflang1033\deflangfe1049{\fonttbl{\f0\fswiss\fcharset204{\*\fname Arial;}Arial CYR;}{\f1\fmodern\fcharset0 Courier New;}}
\viewkind4\uc1\pard\lang1049\f0\fs20\'d1\'ef\'f0\'e0\'e2\'ea\'e0 \f1 (copy)\par}
)rtf") << u8("PL: [Справка |Arial 10pt] [(copy)|Courier New 10pt]");

    QTest::newRow("mixed charset font table")
        << QByteArray(
               R"rtf({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fcharset204 Times New Roman;}{\f2\fswiss\fcharset238 Tahoma;}{\f3\fnil\fcharset161 Verdana;}}
\viewkind4\uc1\pard\f1\fs20\'c4\'e5\'eb\'ee \f2 P\'f8\'edli\'9a \f1\'e2\'fb\'ef\'ee\'eb\'ed\'e5\'ed\'ee\f0  ok\par}
)rtf")
        << u8("PL: [Дело |Times New Roman 10pt] [Příliš |Tahoma 10pt] [выполнено|Times New Roman 10pt] [ "
              "ok|Arial 10pt]");

    QTest::newRow("cp866 through an OEM font")
        << QByteArray(
               R"rtf({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fmodern\fcharset255 Terminal;}}\viewkind4\uc1\pard\f0\fs18 \'8f\'e0\'a8\'a2\'a5\'e2\par})rtf")
        << u8("PL: [Привет|Terminal 9pt]");

    QTest::newRow("cp866 as the document code page")
        << QByteArray(
               R"rtf({\rtf1\ansi\ansicpg866\deff0{\fonttbl{\f0\fnil\fcharset1 Courier New;}}\pard\f0\fs20 \'8f\'e0\'a8\'a2\'a5\'e2\par})rtf")
        << u8("PL: [Привет|Courier New 10pt]");

    QTest::newRow("unicode fallback skipping")
        << QByteArray(
               R"rtf({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fnil\fcharset204 Arial;}}\pard\f0\fs20\uc2\u1046\'c6\'c6{\uc0\u1099}\u1078??\uc1\u8470\'b9 1\par})rtf")
        << u8("PL: [Жыж№ 1|Arial 10pt]");

    QTest::newRow("skipped destinations and fields")
        << QByteArray(
               R"rtf({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fnil\fcharset204 Arial;}}{\stylesheet{\s0 Normal;}}{\info{\author \'c8\'e2\'e0\'ed\'ee\'e2}{\title x}}{\*\generator Riched20 5.50.99.2014;}{\header header text\par}
\viewkind4\uc1\pard\f0\fs20 A{\*\unknowndest hidden}B{\pict\wmetafile8\picw100 0102abcdef}C{\field{\*\fldinst{HYPERLINK "http://x"}}{\fldrslt{\ul D}}}E{\*\bkmkstart m}F{\v hidden}\par}
)rtf") << u8("PL: [ABC|Arial 10pt] [D|u Arial 10pt] [EF|Arial 10pt]");

    // Word's nested tables: the inner cells end with \nestcell, the inner row's properties (where some
    // writers put the cells' text too) are a \*\nesttableprops group, and \nonesttables repeats the
    // text for readers without nested tables. Every cell's text comes across once, a tab after each cell.
    QTest::newRow("nested table")
        << QByteArray(
               R"rtf({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fnil\fcharset204 Arial;}}\f0\fs20 \trowd\cellx4000\cellx8000\pard\intbl \'c8\'f1\'ef\cell\pard\intbl\itap2 \'c8\'e2\'e0\'ed\'ee\'e2\nestcell \'cf\'e5\'f2\'f0\'ee\'e2\nestcell{\*\nesttableprops\trowd\cellx2000\cellx4000\nestrow}{\nonesttables \'c8\'e2\'e0\'ed\'ee\'e2 \'cf\'e5\'f2\'f0\'ee\'e2\par}\pard\intbl\itap2 {\*\nesttableprops\trowd\cellx2000 \'d1\'e8\'e4\'ee\'f0\'ee\'e2\nestcell\nestrow}\pard\intbl\cell\row\pard \'ca\'ee\'ed\'e5\'f6\par})rtf")
        << u8("PL: [Исп<tab>Иванов<tab>Петров<tab>|Arial 10pt]\nPL: [Сидоров<tab>|Arial 10pt]\nPL: "
              "[<tab>|Arial 10pt]\nPL: "
              "[Конец|Arial 10pt]");

    QTest::newRow("plain, strike, ulnone, highlight")
        << QByteArray(
               R"rtf({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fnil\fcharset204 Arial;}{\f1\fnil\fcharset204 Courier New;}}{\colortbl ;\red255\green255\blue0;\red0\green128\blue0;}\pard\f1\fs28\b\i\ul\strike\cf2\highlight1 X\ulnone Y\plain Z\strike0\par})rtf")
        << u8("PL: [X|b i u s Courier New 14pt c#008000 bg#ffff00] [Y|b i s Courier New 14pt c#008000 "
              "bg#ffff00] [Z|Arial 12pt]");

    QTest::newRow("binary blob holding braces")
        << QByteArray(R"rtf({\rtf1\ansi{\fonttbl{\f0\fnil Arial;}}\f0\fs20 a{\pict\bin5 }{\\{b}c\par})rtf")
        << u8("PL: [ac|Arial 10pt]");

    QTest::newRow("no font table, no final paragraph mark")
        << QByteArray(R"rtf({\rtf1\ansi\deff0 caf\'e9 \b bold})rtf")
        << u8("PL: [café |Liberation Serif 12pt] [bold|b Liberation Serif 12pt]");

    QTest::newRow("trailing empty paragraph")
        << QByteArray(R"rtf({\rtf1\ansi\deff0{\fonttbl{\f0\fnil Arial;}}\f0\fs20 a\par\fs32\par})rtf")
        << u8("PL: [a|Arial 10pt]\nPL: (16pt)");
}

void TestRtfRead::readsRichEditRtf() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument document;
    document.setDefaultFont(defaultFont());
    rtf::read(rtf, document);
    QCOMPARE(dumpDocument(document), expected);

    // The same bytes held as a Latin-1 memo string read the same.
    QTextDocument fromString;
    fromString.setDefaultFont(defaultFont());
    rtf::load(QString::fromLatin1(rtf), fromString);
    QCOMPARE(dumpDocument(fromString), expected);
}

void TestRtfRead::readsMemoString_data() {
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("expected");

    // A memo decoded by someone before us: its characters are text, not code page bytes.
    QTest::newRow("decoded characters beside escapes")
        << u8(R"rtf({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fnil\fcharset204 Arial;}}\f0\fs20 Дело \'b9 5\par})rtf")
        << u8("Дело № 5");
    // Raw cp1251 bytes held one byte per character.
    QTest::newRow("raw cp1251 bytes as Latin-1")
        << QString::fromLatin1("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 "
                               "Arial;}}\\f0 \xc4\xe5\xeb\xee}")
        << u8("Дело");
}

void TestRtfRead::readsMemoString() {
    QFETCH(QString, memo);
    QFETCH(QString, expected);
    QTextDocument document;
    rtf::load(memo, document);
    QCOMPARE(plainText(document), expected);
}

void TestRtfRead::detectsRtf_data() {
    QTest::addColumn<QByteArray>("memo");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("rich edit") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 x}") << true;
    QTest::newRow("leading line break") << QByteArray("\r\n {\\rtf1 x}") << true;
    QTest::newRow("bare header") << QByteArray("{\\rtf") << true;
    QTest::newRow("cut header") << QByteArray("{\\rt") << false;
    QTest::newRow("upper case") << QByteArray("{\\RTF1 x}") << false;
    QTest::newRow("plain text") << QByteArray("rtf") << false;
    QTest::newRow("brace text") << QByteArray("{rtf1}") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestRtfRead::detectsRtf() {
    QFETCH(QByteArray, memo);
    QFETCH(bool, rtf);
    QCOMPARE(rtf::isRtf(memo), rtf);
    QCOMPARE(rtf::isRtf(QString::fromLatin1(memo)), rtf);
}

void TestRtfRead::loadsPlainText_data() {
    QTest::addColumn<QByteArray>("memo"); // UTF-8 unless cp1251 is set
    QTest::addColumn<bool>("cp1251");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one line") << QByteArray("Простой текст") << false << u8("Простой текст");
    QTest::newRow("CR LF lines") << QByteArray("Первая\r\nвторая\rтретья\nчетвёртая") << false
                                 << u8("Первая\nвторая\nтретья\nчетвёртая");
    QTest::newRow("braces but not RTF") << QByteArray("{\\b жирный}") << false << u8("{\\b жирный}");
    QTest::newRow("cp1251 bytes") << QByteArray("\xc4\xe5\xeb\xee \xb9 7") << true << u8("Дело № 7");
    QTest::newRow("empty") << QByteArray() << false << QString();
}

void TestRtfRead::loadsPlainText() {
    QFETCH(QByteArray, memo);
    QFETCH(bool, cp1251);
    QFETCH(QString, expected);

    QTextDocument fromBytes;
    fromBytes.setDefaultFont(defaultFont());
    rtf::load(memo, fromBytes);
    QCOMPARE(plainText(fromBytes), expected);

    QTextDocument fromString;
    fromString.setDefaultFont(defaultFont());
    rtf::load(cp1251 ? expected : QString::fromUtf8(memo), fromString);
    QCOMPARE(plainText(fromString), expected);

    // Plain text carries no formatting: it prints in the element's own font.
    for (const QTextDocument* document : {&fromBytes, &fromString}) {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                QVERIFY(!it.fragment().charFormat().hasProperty(QTextFormat::FontPointSize));
                QVERIFY(!it.fragment().charFormat().hasProperty(QTextFormat::FontFamilies));
            }
        }
    }
}

void TestRtfRead::survivesMalformedInput_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected"); // the text that can still be read

    const int deep = 100000;
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("no closing brace") << QByteArray("{\\rtf1 abc") << u8("abc");
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 abc}}}} def") << u8("abc");
    QTest::newRow("closing brace first") << QByteArray("}{\\rtf1 abc}") << QString();
    QTest::newRow("text before the group") << QByteArray("junk{\\rtf1 abc}") << u8("abc");
    QTest::newRow("truncated hex escape") << QByteArray("{\\rtf1 abc\\'") << u8("abc");
    QTest::newRow("one hex digit at the end") << QByteArray("{\\rtf1 abc\\'4") << u8("abc4");
    QTest::newRow("bad hex digits") << QByteArray("{\\rtf1 a\\'zzb}") << u8("azzb");
    QTest::newRow("lone backslash at the end") << QByteArray("{\\rtf1 abc\\") << u8("abc");
    QTest::newRow("huge font size") << QByteArray("{\\rtf1 \\fs99999999999999999999 x}") << u8("x");
    QTest::newRow("huge negative indent")
        << QByteArray("{\\rtf1 \\li-99999999999\\fi-9999999999 x}") << u8("x");
    QTest::newRow("huge unicode value") << QByteArray("{\\rtf1 \\u99999999999?x}") << u8("\uFFFDx");
    QTest::newRow("huge unicode skip")
        << QByteArray("{\\rtf1 \\uc99999999\\u1055 abcdefghijklmnopqrstuvwxyz}") << u8("Пqrstuvwxyz");
    QTest::newRow("huge colour index")
        << QByteArray("{\\rtf1{\\colortbl;\\red1;}\\cf2147483647\\highlight99 x}") << u8("x");
    QTest::newRow("huge font number")
        << QByteArray("{\\rtf1{\\fonttbl{\\f2147483647\\fcharset204 A;}}\\f-2147483647 x}") << u8("x");
    QTest::newRow("control word of 1000 letters")
        << QByteArray("{\\rtf1 \\" + QByteArray(1000, 'a') + " x}") << u8("x");
    QTest::newRow("huge binary length") << QByteArray("{\\rtf1 a\\bin999999999 xyz}") << u8("a");
    QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 xyz}") << u8("axyz");
    QTest::newRow("binary outside a picture") << QByteArray("{\\rtf1 a\\bin3 {{{b}") << u8("ab");
    QTest::newRow("nesting thousands deep")
        << QByteArray("{\\rtf1 " + QByteArray(deep, '{') + "x" + QByteArray(deep, '}') + " y}") << u8("x y");
    QTest::newRow("nesting never closed") << QByteArray("{\\rtf1 " + QByteArray(deep, '{') + "x") << u8("x");
    QTest::newRow("deep skipped destination")
        << QByteArray("{\\rtf1 a{\\*\\x" + QByteArray(deep, '{') + "hidden" + QByteArray(deep, '}') + "}b}")
        << u8("ab");
    QTest::newRow("endless font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 " + QByteArray(deep, 'A')) << QString();
    QTest::newRow("control characters") << QByteArray("{\\rtf1 a\0b\x01"
                                                      "c\x7f}",
                                                      14)
                                        << u8("abc\x7f");
    QTest::newRow("paragraph separators in unicode")
        << QByteArray("{\\rtf1 a\\u8233?b\\u10?c}") << u8("a\nbc");
}

void TestRtfRead::survivesMalformedInput() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument document;
    rtf::read(rtf, document);
    QCOMPARE(plainText(document), expected);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QVERIFY(qAbs(block.blockFormat().leftMargin()) <= 31680 / 15);
        QVERIFY(qAbs(block.blockFormat().textIndent()) <= 31680 / 15);
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QVERIFY(it.fragment().charFormat().fontPointSize() <= 1638);
    }
}

QTEST_MAIN(TestRtfRead)
#include "tst_rtfread.moc"
