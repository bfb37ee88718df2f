// Pictures of both journal pages over the demonstration records, for comparing them with their tables:
//   journal_screens <folder>   writes <folder>/TabSheet3.png and <folder>/TabSheet2.png, and lists each
//                              label's width in the table beside the width its text needs.
// Run it on a real display or under xvfb-run.

#include "JournalFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    if (argc < 2) return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    JournalFixture fx(true);
    fx.dm->Table3.last();
    fx.dm->Table2.last();
    fx.show();
    QTest::qWait(200);
    for (TabSheet* sheet : {fx.TabSheet3, fx.TabSheet2}) {
        fx.PageControl1->setCurrentWidget(sheet);
        QTest::qWait(100);
        const QPixmap picture = sheet->grab();
        picture.save(out.filePath(sheet->objectName() + QStringLiteral(".png")));
        // The tool bar four times enlarged, to see the pictures and the captions' colour.
        picture.copy(0, 350, 784, 28)
            .scaled(784 * 2, 28 * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(out.filePath(sheet->objectName() + QStringLiteral("-toolbar.png")));
        for (QLabel* label : sheet->findChildren<QLabel*>()) {
            if (label->inherits("DBText")) continue;
            std::printf("%s %s: table %d, text %d\n", qPrintable(sheet->objectName()),
                        qPrintable(label->objectName()), label->width(), label->sizeHint().width());
        }
    }
    return 0;
}
