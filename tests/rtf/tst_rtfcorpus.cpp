// Replays the reader's fuzzing corpus: every file reads without harm, and what was read survives
// being written and read again unchanged.
#include "DocumentDump.h"
#include "Rtf.h"

#include <QDir>
#include <QTest>
#include <QTextDocument>

class TestRtfCorpus : public QObject {
    Q_OBJECT

private slots:
    void replaysCorpus_data();
    void replaysCorpus();
};

void TestRtfCorpus::replaysCorpus_data() {
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(VEDOMIR_RTF_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY2(!files.isEmpty(), qPrintable("no corpus in " + corpus.path()));
    for (const QString& name : files)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void TestRtfCorpus::replaysCorpus() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray input = file.readAll();

    // A memo's own face, in whole points: the system's default (8.25 pt on Windows) has no size in RTF's
    // half points.
    const QFont memoFace(QStringLiteral("MS Sans Serif"), 8);
    QTextDocument first;
    first.setDefaultFont(memoFace);
    rtf::load(input, first);
    const QByteArray written = rtf::write(first);
    QVERIFY(std::all_of(written.cbegin(), written.cend(), [](char c) { return uchar(c) < 0x80; }));
    QTextDocument second;
    second.setDefaultFont(memoFace);
    rtf::read(written, second);
    QCOMPARE(dumpDocument(second), dumpDocument(first));
}

QTEST_MAIN(TestRtfCorpus)
#include "tst_rtfcorpus.moc"
