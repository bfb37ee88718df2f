#pragma once
// A tab control whose pages are TabSheets. It reports when the input focus enters it from elsewhere in
// its window and when it leaves it for the window; moving between its pages and their controls, or to
// another window and back, reports nothing.

#include <QTabWidget>

class TabSheet;

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);
    ~PageControl() override;

signals:
    void entered();
    void exited();

private:
    void focusMoved(QWidget* now);
    bool inside_ = false;
    QMetaObject::Connection focusConnection_;
};

// One page of a PageControl, added at its end with its caption.
class TabSheet : public QWidget {
    Q_OBJECT
public:
    TabSheet(PageControl* owner, const QString& name, const QString& caption);
    PageControl* pageControl() const { return owner_; }
    // Makes this page the active page.
    void showPage();

private:
    PageControl* owner_;
};
