// Pictures of the windows over the demonstration records, for holding them against their tables:
//   window_screens <folder>   writes into <folder> the three pages (TabSheet3.png, TabSheet2.png,
//                             TabSheet1.png) and the whole main window on each (Form1-TabSheet3.png ...),
//                             the number transfer box offered for each journal
//                             (GroupBox2-decree.png, GroupBox2-letters.png), the decree table window
//                             (Form27.png), the About window (Form8.png) and the main window while a modal
//                             list window is open (Form1-under-modal.png).
// Run it under QT_QPA_PLATFORM=offscreen, on a real display or under xvfb-run.

#include "DemoData.h"
#include "NumberTransfer.h"
#include "Program.h"
#include "TOutgoingPage.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A control is cut out of its window's picture, so that it shows on what lies behind it there (a page on
// the tab control's colour), as on the screen.
bool save(QWidget* widget, const QDir& out, const QString& name) {
    QTest::qWait(100);
    QWidget* window = widget->window();
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->grab(area).save(out.filePath(name + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    if (argc < 2) return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir base;
    demodata::fill(base.path(), QDate(2026, 12, 22));
    auto program = program::create(base.path());
    TForm1& form = *program->Form1;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;
    bool saved = true;
    for (TabSheet* sheet : {form.TabSheet3, form.TabSheet2, form.TabSheet1}) {
        sheet->showPage();
        saved &= save(sheet, out, sheet->objectName());
        saved &= save(&form, out, QStringLiteral("Form1-") + sheet->objectName());
    }
    form.OutgoingTransfer->DBEdit21Click();
    saved &= save(form.OutgoingPage->GroupBox2, out, QStringLiteral("GroupBox2-decree"));
    form.OutgoingTransfer->DBEdit22Click();
    saved &= save(form.OutgoingPage->GroupBox2, out, QStringLiteral("GroupBox2-letters"));
    form.OutgoingTransfer->PageControl1Exit();
    form.TabSheet3->showPage();

    for (QWidget* window : std::initializer_list<QWidget*>{program->Form27.get(), program->Form8.get()}) {
        Application::showModeless(window);
        if (!QTest::qWaitForWindowExposed(window)) return 1;
        saved &= save(window, out, window->objectName());
        window->hide();
    }

    // The main window as it looks disabled behind a modal list window.
    QTimer::singleShot(0, &form, [&] {
        saved &= save(&form, out, QStringLiteral("Form1-under-modal"));
        program->Form3->hide();
    });
    Application::showModal(program->Form3.get());
    return saved ? 0 : 1;
}
