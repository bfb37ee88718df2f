#include "PreviewWindow.h"

#include "PrintRun.h"
#include "ReportErrors.h"
#include "ReportFileError.h"
#include "ReportTemplate.h"

#include "Application.h"
#include "FormGeometry.h"
#include "FormStyle.h"
#include "Handler.h"
#include "WindowSystem.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace report {

namespace {
const QString fileFilter = QStringLiteral("Подготовленные страницы (*.vpg)");
} // namespace

PreviewWindow::PreviewWindow(ReportTemplate& t, QWidget* parent)
    : QMainWindow(parent)
    , t_(t)
    , store_(std::make_unique<PageStore>())
    , view_(new PageView(this))
    , progress_(new QLabel(this))
    , pageLabel_(new QLabel(this)) {
    setObjectName(QStringLiteral("PreviewWindow"));
    // The report gives the window no title; it is the program's window, named as the task bar names it
    // (else the window manager shows the program file's name).
    setWindowTitle(Application::title());
    // The face of every window of the program, also for the tool bar's commands.
    formstyle::setWindowFont(*this);
    setCentralWidget(view_);
    view_->setPages(store_.get());
    auto* bar = bar_ = addToolBar(QString());
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    const auto zoom = [this](PageView::Zoom z) { return [this, z] { view_->setZoom(z); }; };
    ui::on(addCommand(QStringLiteral("WholePage"), tr("Вся страница")), &QAction::triggered, this,
           zoom(PageView::Zoom::WholePage));
    ui::on(addCommand(QStringLiteral("Actual"), tr("100 %")), &QAction::triggered, this,
           zoom(PageView::Zoom::Actual));
    ui::on(addCommand(QStringLiteral("PageWidth"), tr("По ширине")), &QAction::triggered, this,
           zoom(PageView::Zoom::PageWidth));
    ui::on(addCommand(QStringLiteral("FirstPage"), tr("Первая")), &QAction::triggered, this,
           [this] { view_->setCurrent(0); });
    ui::on(addCommand(QStringLiteral("PriorPage"), tr("Предыдущая")), &QAction::triggered, this,
           [this] { view_->setCurrent(view_->current() - 1); });
    ui::on(addCommand(QStringLiteral("NextPage"), tr("Следующая")), &QAction::triggered, this,
           [this] { view_->setCurrent(view_->current() + 1); });
    ui::on(addCommand(QStringLiteral("LastPage"), tr("Последняя")), &QAction::triggered, this,
           [this] { view_->setCurrent(store_->pageCount() - 1); });
    ui::on(addCommand(QStringLiteral("PrinterSetup"), tr("Настройка принтера")), &QAction::triggered, this,
           [this] { printerSetup(); });
    ui::on(addCommand(QStringLiteral("Print"), tr("Печать")), &QAction::triggered, this, [this] { print(); });
    ui::on(addCommand(QStringLiteral("Save"), tr("Сохранить")), &QAction::triggered, this, [this] {
        const QString path = chooseFile(true);
        if (!path.isEmpty()) saveTo(path);
    });
    ui::on(addCommand(QStringLiteral("Load"), tr("Открыть")), &QAction::triggered, this, [this] {
        const QString path = chooseFile(false);
        if (!path.isEmpty()) loadFrom(path);
    });
    ui::on(addCommand(QStringLiteral("Close"), tr("Закрыть")), &QAction::triggered, this,
           [this] { close(); });
    for (QAction* a : commands_)
        bar->addAction(a);
    statusBar()->addWidget(progress_);
    statusBar()->addWidget(pageLabel_);
    connect(view_, &PageView::currentChanged, this, &PreviewWindow::updateStatus);
    chooseFile = [this](bool save) {
        return save ? QFileDialog::getSaveFileName(this, tr("Сохранить страницы"), QString(), fileFilter)
                    : QFileDialog::getOpenFileName(this, tr("Открыть страницы"), QString(), fileFilter);
    };
    setRunning(true);
    updateStatus();
}

PreviewWindow::~PreviewWindow() = default;

// The object name is the key command() searches for, independent of the translated text. Renaming
// one means changing its lookups too.
QAction* PreviewWindow::addCommand(const QString& name, const QString& text) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    commands_ << a;
    return a;
}

// Returns null for an unknown name.
QAction* PreviewWindow::command(const QString& name) const {
    for (QAction* a : commands_)
        if (a->objectName() == name) return a;
    return nullptr;
}

void PreviewWindow::setRunning(bool running) {
    running_ = running;
    command(QStringLiteral("Print"))->setEnabled(!running);
    // Stays disabled for loaded pages even when no run is going on, so loaded_ must be set before
    // this is called.
    command(QStringLiteral("PrinterSetup"))->setEnabled(!running && !loaded_);
    // Saving half a run or loading over the pages the run is writing would make no sense.
    command(QStringLiteral("Save"))->setEnabled(!running);
    command(QStringLiteral("Load"))->setEnabled(!running);
}

void PreviewWindow::showMaximizedOnScreen() {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // The size the window takes when it is restored from maximised: Qt keeps the size it had before.
    // Three quarters of the screen, and never too narrow for the tool bar's commands.
    QSize size = area.size() * 3 / 4;
    size.setWidth(
        std::min(area.width(), std::max(size.width(), bar_->sizeHint().width() + ui::frameWidth * 2)));
    QRect normal(QPoint(), size);
    normal.moveCenter(area.center());
    setGeometry(normal);
    showMaximized();
    // A window manager maximises it to its work area, frame and title bar included, and keeps it so:
    // a geometry set now would take the maximised state back. Without one nobody maximises it but
    // ourselves.
    if (!ui::windowManagerRuns()) setGeometry(area);
}

// The store comes first, because the view and the label both ask it for the page count. The page
// being shown stays the same while others arrive.
void PreviewWindow::addPage(Page&& page) {
    store_->addPage(std::move(page));
    view_->pagesChanged();
    updateStatus();
}

// Repeated values are dropped to spare the labels needless updates.
void PreviewWindow::progress(int percent) {
    if (percent == percent_) return;
    percent_ = percent;
    updateStatus();
}

// The label does not stay at 100 %: updateStatus empties it once running_ is false.
void PreviewWindow::runEnded() {
    percent_ = 100;
    setRunning(false);
    updateStatus();
}

// The view lets go of the store while it is emptied. Attaching it again returns to index 0, and
// the resulting signal clears the page label.
void PreviewWindow::discardPages() {
    view_->setPages(nullptr);
    store_->clear();
    view_->setPages(store_.get());
}

// The space is added even when a label is empty, so after a run the text starts with a space.
QString PreviewWindow::statusText() const {
    return progress_->text() + QLatin1Char(' ') + pageLabel_->text();
}

void PreviewWindow::updateStatus() {
    // percent_ starts at -1, which keeps the label empty until the run reports a first value.
    progress_->setText(running_ && percent_ >= 0 ? tr("Подготовлено %1 %").arg(percent_) : QString());
    const int count = store_->pageCount();
    pageLabel_->setText(count ? tr("Страница %1 из %2").arg(view_->current() + 1).arg(count) : QString());
}

// Only ReportFileError is shown here; other exceptions pass through to the caller.
void PreviewWindow::saveTo(const QString& path) {
    try {
        store_->save(path);
    } catch (const ReportFileError& e) {
        showError(e.message());
    }
}

void PreviewWindow::loadFrom(const QString& path) {
    // Loaded into a local pointer first, so a refused file leaves the present store and view
    // untouched.
    std::unique_ptr<PageStore> loaded;
    try {
        loaded = PageStore::load(path);
    } catch (const ReportFileError& e) {
        showError(e.message());
        return;
    }
    // The assignment below destroys the old store, and the view must not point to it by then.
    view_->setPages(nullptr);
    store_ = std::move(loaded);
    loaded_ = true;
    view_->setPages(store_.get());
    setRunning(false);
    updateStatus();
}

void PreviewWindow::printerSetup() {
    PrintChoices& c = t_.printChoices;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, c);
    printer.setPageOrientation(c.orientation.value_or(t_.pageSetup.orientation));
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
    // The dialog chooses; only "Печать" prints. Qt's own words would promise a print.
    dialog.setWindowTitle(tr("Настройка принтера"));
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok)) accept->setText(tr("&Выбрать"));
    const int pageCount = std::max(1, store_->pageCount());
    dialog.setMinMax(1, pageCount);
    if (!c.pages.isEmpty()) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(c.pages);
    } else {
        // All pages stay chosen; a range, once the clerk picks one, starts as the whole report.
        printer.setFromTo(1, pageCount);
    }
    if (dialog.exec() != QDialog::Accepted) return;
    c.printerName = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    c.outputFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    c.copies = printer.copyCount();
    c.orientation = printer.pageLayout().orientation();
    c.pages = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
}

void PreviewWindow::print() {
    // The pages shown are the pages printed: a run's, or a loaded file's.
    printPages(*store_, t_.printChoices, this);
}

// The flag is what previewReport polls to cancel a run in progress, while the signal ends its
// waiting loop once the run is over. Setting the flag first lets a listener already see isClosed()
// as true.
void PreviewWindow::closeEvent(QCloseEvent* e) {
    closed_ = true;
    QMainWindow::closeEvent(e);
    emit closed();
}

// Escape works during a run as well, and closing the window then cancels the run.
void PreviewWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

} // namespace report
