#pragma once
// The report preview window: shows the pages of a run as they are made, with zoom, page navigation,
// printer set-up, print, save and load of prepared pages, and close (also Escape).

#include "PageSink.h"
#include "PageStore.h"
#include "PageView.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QToolBar;

namespace report {

class ReportTemplate;

class PreviewWindow : public QMainWindow, public PageSink {
    Q_OBJECT
public:
    explicit PreviewWindow(ReportTemplate& t, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    ReportTemplate& reportTemplate() const { return t_; }
    PageView* view() const { return view_; }
    const PageStore& pages() const { return *store_; }
    // The toolbar's commands by object name: WholePage, Actual, PageWidth, FirstPage, PriorPage,
    // NextPage, LastPage, PrinterSetup, Print, Save, Load, Close.
    QAction* command(const QString& name) const;
    QString statusText() const; // progress, page shown, page count

    // The pages of a run arrive here; the run has ended when runEnded is called.
    void addPage(Page&& page) override;
    void progress(int percent) override;
    void runEnded();
    // Shows the window maximised, also where no window manager maximises it; restored, it keeps
    // three quarters of the screen, so the tool bar and a readable part of the page stay in view.
    void showMaximizedOnScreen();
    void discardPages();
    bool isClosed() const { return closed_; }

    // Asks for a file name to save to (save true) or load from; empty when the user declined.
    // Replaceable so tests need no file dialog.
    std::function<QString(bool save)> chooseFile;

    void saveTo(const QString& path);   // an error is shown in the error box
    void loadFrom(const QString& path); // likewise; the pages shown stay then

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QAction* addCommand(const QString& name, const QString& text);
    void updateStatus();
    void setRunning(bool running);
    void printerSetup();
    void print();

    ReportTemplate& t_;
    std::unique_ptr<PageStore> store_;
    PageView* view_;
    QLabel* progress_;
    QLabel* pageLabel_;
    QToolBar* bar_;
    QList<QAction*> commands_;
    bool running_ = true;
    bool loaded_ = false;
    bool closed_ = false;
    int percent_ = -1;
};

} // namespace report
