#pragma once
// A tool bar aligned to the bottom of its page: it keeps its height and spans the page's width whenever
// the page is resized. Its buttons are placed on it in pixels.

#include <QFrame>

class PageToolBar : public QFrame {
    Q_OBJECT
public:
    explicit PageToolBar(QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void align();
};
