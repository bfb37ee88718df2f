// Pictures of both journal pages over the demonstration records, for comparing them with their tables:
//   journal_screens <folder>   writes <folder>/TabSheet3.png and <folder>/TabSheet2.png (the pages at
//                              784 x 378), <folder>/Form1-TabSheet3.png and <folder>/Form1-TabSheet2.png
//                              (the whole main window on each page), and lists each label's width in the
//                              table beside the width its text needs.
// Run it on a real display or under xvfb-run.

#include "DemoData.h"
#include "JournalFixture.h"
#include "Program.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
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
        // The tool bar enlarged (twice across, four times in height), to see the pictures and captions.
        picture.copy(0, 350, 784, 28)
            .scaled(784 * 2, 28 * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(out.filePath(sheet->objectName() + QStringLiteral("-toolbar.png")));
        for (QLabel* label : sheet->findChildren<QLabel*>()) {
            if (label->inherits("DBText")) continue;
            std::printf("%s %s: table %d, text %d\n", qPrintable(sheet->objectName()),
                        qPrintable(label->objectName()), label->width(), label->sizeHint().width());
        }
    }
    fx.window->hide();

    QTemporaryDir base;
    demodata::fill(base.path(), QDate(2026, 12, 22));
    auto program = program::create(base.path());
    TForm1& form = *program->Form1;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;
    for (TabSheet* sheet : {form.TabSheet3, form.TabSheet2}) {
        sheet->showPage();
        QTest::qWait(100);
        form.grab().save(
            out.filePath(QStringLiteral("Form1-") + sheet->objectName() + QStringLiteral(".png")));
        std::printf("Form1 %s: %d x %d\n", qPrintable(sheet->objectName()), sheet->width(), sheet->height());
    }
    return 0;
}
