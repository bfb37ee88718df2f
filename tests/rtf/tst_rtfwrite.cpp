// Writing documents as RTF: what the bytes hold, and that reading them back gives the same document.
#include "DocumentDump.h"
#include "Rtf.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

class TestRtfWrite : public QObject {
    Q_OBJECT

private slots:
    void roundTrips_data();
    void roundTrips();
    void writesRichEditBytes_data();
    void writesRichEditBytes();
};

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

void fill(QTextDocument& document, const QString& content, bool html) {
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    if (html)
        document.setHtml(content);
    else
        document.setPlainText(content);
}

} // namespace

void TestRtfWrite::roundTrips_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("html");

    QTest::newRow("plain Russian") << u8("Простой текст краткого содержания") << false;
    QTest::newRow("empty document") << QString() << false;
    QTest::newRow("empty paragraphs") << u8("а\n\nб\n") << false;
    QTest::newRow("characters inside and outside cp1251")
        << (u8("Таб\tи перенос") + QChar(QChar::LineSeparator) + u8("{скобки} \\ € ‰ «ёЁ» № α 中文 😀 ŉ") +
            QChar(0x00A0) + u8("конец"))
        << false;
    QTest::newRow("character formatting")
        << u8("<p><span style=\"font-family:'Times New Roman'; font-size:12pt\">Постановление </span>"
              "<b>№ 15</b> <i>курсив</i> <u>подчёркнутый</u> <s>зачёркнутый</s> "
              "<span style=\"color:#c00000; background-color:#ffff00; font-family:Arial; "
              "font-size:10.5pt\">цвет</span>"
              "<b><i><u><s style=\"font-size:20pt\">всё сразу</s></u></i></b></p>")
        << true;
    QTest::newRow("paragraph formatting")
        << u8("<p align=center style=\"font-size:14pt\"><b>Заголовок</b></p>"
              "<p align=right style=\"margin-left:48px; margin-right:24px; text-indent:-24px\">Справа</p>"
              "<p align=justify style=\"margin-top:8px; margin-bottom:16px\">По ширине</p>"
              "<p style=\"text-indent:32px\">Обычный</p>")
        << true;
}

void TestRtfWrite::roundTrips() {
    QFETCH(QString, content);
    QFETCH(bool, html);
    QTextDocument original;
    fill(original, content, html);

    const QByteArray written = rtf::write(original);
    QTextDocument back;
    back.setDefaultFont(QFont(QStringLiteral("DejaVu Serif"), 7)); // must not matter
    rtf::read(written, back);
    QCOMPARE(dumpDocument(back), dumpDocument(original));

    // Stored in a memo as a string and loaded from there, it is the same document.
    QTextDocument loaded;
    rtf::load(rtf::writeString(original), loaded);
    QCOMPARE(dumpDocument(loaded), dumpDocument(original));
}

void TestRtfWrite::writesRichEditBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArrayList>("contains");
    QTest::addColumn<QString>("oldReaderText"); // as a reader that knows no \u sees it

    QTest::newRow("Cyrillic in cp1251")
        << u8("Привет, Ёж") << QByteArrayList{R"(\'cf\'f0\'e8\'e2\'e5\'f2, \'a8\'e6)"} << u8("Привет, Ёж");
    QTest::newRow("cp1251 punctuation")
        << u8("€ № «» —") << QByteArrayList{R"(\'88 \'b9 \'ab\'bb \'97)"} << u8("€ № «» —");
    QTest::newRow("outside cp1251") << u8("α中😀") << QByteArrayList{R"(\u945?\u20013?\u-10179?\u-8704?)"}
                                    << u8("????");
    QTest::newRow("RTF's own characters")
        << u8("{а}\\б") << QByteArrayList{R"(\{\'e0\}\\\'e1)"} << u8("{а}\\б");
    QTest::newRow("tab and line break") << (u8("a\tb") + QChar(QChar::LineSeparator) + u8("c"))
                                        << QByteArrayList{R"(a\tab b\line c\par)"} << (u8("a\tb\nc"));
    QTest::newRow("paragraphs") << u8("1\n2") << QByteArrayList{"1\\par\r\n", "2\\par\r\n}"} << u8("1\n2");
}

void TestRtfWrite::writesRichEditBytes() {
    QFETCH(QString, text);
    QFETCH(QByteArrayList, contains);
    QFETCH(QString, oldReaderText);
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    document.setPlainText(text);
    const QByteArray written = rtf::write(document);

    QVERIFY2(written.startsWith(
                 R"({\rtf1\ansi\ansicpg1251\deff0\deflang1049{\fonttbl{\f0\fnil\fcharset204 Arial;}})"),
             written.constData());
    QVERIFY(written.contains(R"(\uc1\pard\lang1049\f0\fs20)"));
    QVERIFY(written.endsWith("}\r\n"));
    QVERIFY(rtf::isRtf(written));
    QVERIFY(std::all_of(written.cbegin(), written.cend(), [](char c) { return uchar(c) < 0x80; }));
    for (const QByteArray& part : contains)
        QVERIFY2(written.contains(part), written.constData());

    // An older reader drops \uN and shows the character after it.
    QString old = QString::fromLatin1(written);
    old.remove(QRegularExpression(QStringLiteral(R"(\\u-?\d+)")));
    QTextDocument oldRead;
    rtf::read(old.toLatin1(), oldRead);
    QCOMPARE(plainText(oldRead), oldReaderText);
}

QTEST_MAIN(TestRtfWrite)
#include "tst_rtfwrite.moc"
