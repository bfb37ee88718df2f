// Prepared pages: the spool gives back every page as it was made, the saved file loads back the same,
// and a damaged or foreign file is refused with a clear message.

#include "PageCodec.h"
#include "PageFixtures.h"
#include "PageStore.h"
#include "ReportFileError.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace report;

namespace {

// A few pages with every kind of operation, fonts and Cyrillic text.
std::vector<Page> samplePages(int count) {
    std::vector<Page> pages;
    for (int i = 0; i < count; ++i) {
        Page p;
        p.width = mm(297.0);
        p.height = mm(210.0);
        const qint16 f = p.fontIndex({QStringLiteral("Arial"), 282, Bold | Underline});
        p.ops << PageOp::boxed(OpKind::WhiteBox, QRect(1000, 1000 + i, 27700, 1060))
              << PageOp::textual(OpKind::Text, QRect(1210, 1000, 580, 395), 1320, f,
                                 QStringLiteral("№ %1 ёЁ").arg(i))
              << PageOp::textual(OpKind::RichText, QRect(10100, 1000, 13570, 1080), 0, f,
                                 QStringLiteral("<p>текст</p>"))
              << PageOp::line(QRect(1210, 2690, 27540, 0), LineStyle::Dotted)
              << PageOp::boxed(OpKind::Rectangle, QRect(1210, 1210, 8700, 13780));
        pages.push_back(p);
    }
    return pages;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestReportPages : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void spoolGivesBackEveryPage() {
        const std::vector<Page> made = samplePages(3 * PageStore::cacheSize);
        PageStore store;
        for (Page p : made)
            store.addPage(std::move(p));
        QCOMPARE(store.pageCount(), int(made.size()));
        // Out of order, so most pages come from the spool file rather than the cache.
        for (int i : {0, 23, 5, 17, 1, 12, 23, 0})
            QCOMPARE(*store.page(i), made[size_t(i)]);
        QVERIFY(!store.page(int(made.size())));
    }

    // A spool on a disk with no room left (the system's /dev/full takes no byte) says so in Russian,
    // naming the folder, and keeps no half-written page. A Windows program under wine reaches the same
    // device on drive Z:, and is told the system's code of a full disk.
    void fullDiskSaysSo() {
        const QString device = QStringLiteral("/dev/full");
        auto full = std::make_unique<QFile>(device);
#ifdef Q_OS_WIN
        if (!full->exists())
            QSKIP("Windows has no device that takes no byte (under wine the Unix /dev/full is reached)");
#endif
        QVERIFY(full->open(QIODevice::ReadWrite));
        PageStore store(std::move(full));
        QString message;
        try {
            Page page = samplePages(1).front();
            store.addPage(std::move(page));
        } catch (const ReportFileError& e) {
            message = e.message();
        }
        // "/dev" here, "Z:\dev" under wine.
        const QString folder = QDir::toNativeSeparators(QFileInfo(device).absolutePath());
        QVERIFY2(message.contains(QStringLiteral("не осталось места")) &&
                     message.contains(u'«' + folder + u'»'),
                 qPrintable(message));
        QCOMPARE(store.pageCount(), 0);
    }

    // The marks of a run's pages, and of the same pages loaded from a file, are known without reading
    // them again: those of every page, together.
    void marksOfEveryPage() {
        std::vector<Page> made = samplePages(3);
        made[1].ops << PageOp::line(QRect(500, 20000, 0, 300), LineStyle::Solid);
        PageStore store;
        for (Page p : made)
            store.addPage(std::move(p));
        // The second page's own line at the left and the bottom, the texts' top, the dotted line's right
        // end; the white box (whose top differs page by page) leaves no mark.
        const QRectF expected(QPointF(500, 1000), QPointF(1210 + 27540, 20300));
        QCOMPARE(store.markExtent(), expected);
        const QString path = dir_.filePath(QStringLiteral("marks.vpg"));
        store.save(path);
        QCOMPARE(PageStore::load(path)->markExtent(), expected);
    }

    // A saved file loads back the same pages, also one saved by the first version of the format (whose
    // rich texts are HTML; its version is all that differs here, as the sample's rich text is HTML).
    void saveAndLoad_data() {
        QTest::addColumn<int>("version");
        QTest::newRow("this version") << 2;
        QTest::newRow("first version") << 1;
    }
    void saveAndLoad() {
        QFETCH(int, version);
        const std::vector<Page> made = samplePages(20);
        PageStore store;
        for (Page p : made)
            store.addPage(std::move(p));
        const QString path = dir_.filePath(QStringLiteral("pages.vpg"));
        store.save(path);
        QByteArray bytes = fileBytes(path);
        QCOMPARE(int(bytes[19]), 2); // the version, the last byte of its four
        bytes[19] = char(version);
        writeBytes(path, bytes);
        const auto loaded = PageStore::load(path);
        QCOMPARE(loaded->pageCount(), 20);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(*loaded->page(i), made[size_t(i)]);
        // A saved loaded file is the same file again, of this version.
        const QString again = dir_.filePath(QStringLiteral("again.vpg"));
        loaded->save(again);
        QByteArray saved = fileBytes(again);
        QCOMPARE(int(saved[19]), 2);
        saved[19] = char(version);
        QCOMPARE(saved, bytes);
    }

    void refusesBadFiles_data() {
        QTest::addColumn<int>("offset"); // where to change the saved file; -1 truncates at `length`
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("message");
        QTest::newRow("not ours") << 0 << 0 << QStringLiteral("не является файлом подготовленных страниц");
        QTest::newRow("newer version") << 19 << 0 << QStringLiteral("другой версией программы");
        QTest::newRow("page count") << 23 << 0 << QStringLiteral("повреждён");
        QTest::newRow("byte in a page") << 200 << 0 << QStringLiteral("повреждён");
        QTest::newRow("byte in the index") << -2 << 0 << QStringLiteral("повреждён");
        QTest::newRow("cut short") << -1 << 500 << QStringLiteral("повреждён");
        QTest::newRow("header only") << -1 << 20 << QStringLiteral("повреждён");
        QTest::newRow("empty") << -1 << 0 << QStringLiteral("не является файлом подготовленных страниц");
    }
    void refusesBadFiles() {
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(QString, message);
        PageStore store;
        for (Page p : samplePages(5))
            store.addPage(std::move(p));
        const QString path = dir_.filePath(QStringLiteral("bad.vpg"));
        store.save(path);
        QByteArray bytes = fileBytes(path);
        if (offset == -1)
            bytes.truncate(length);
        else if (offset == -2)
            bytes[bytes.size() - 10] = char(bytes[bytes.size() - 10] ^ 0x20);
        else
            bytes[offset] = char(bytes[offset] ^ 0x01);
        writeBytes(path, bytes);
        try {
            PageStore::load(path);
            QFAIL("a bad file was loaded");
        } catch (const ReportFileError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("bad.vpg")), qPrintable(e.message()));
        }
    }

    void missingFileSaysSo() {
        try {
            PageStore::load(dir_.filePath(QStringLiteral("nowhere.vpg")));
            QFAIL("loaded a file that does not exist");
        } catch (const ReportFileError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("не существует")), qPrintable(e.message()));
        }
    }

    // A page record that is damaged but has a right checksum (made by something else than us) is still
    // refused by decoding, whatever bytes are cut off.
    void decodingChecksEveryCount() {
        const QByteArray good = encodePage(samplePages(1).front());
        QCOMPARE(decodePage(good), samplePages(1).front());
        for (qsizetype cut = 0; cut < good.size(); ++cut)
            QVERIFY_THROWS_EXCEPTION(ReportFileError, decodePage(good.left(cut)));
        QByteArray badKind = good;
        badKind[4 + 4 + 4 + 4 + 5 + 4 + 4 + 4] = char(9); // first op's kind, after one font "Arial"
        QVERIFY_THROWS_EXCEPTION(ReportFileError, decodePage(badKind));
    }
};

QTEST_MAIN(TestReportPages)
#include "tst_report_pages.moc"
