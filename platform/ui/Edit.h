#pragma once
// A one-line edit with the events the windows handle: a click (a mouse click, not arriving by Tab), and
// leaving the edit for another control. Setting its text from code fires textChanged as typing does.

#include <QLineEdit>

class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);

signals:
    void clicked();
    void exited();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Leaving the edit for another control of the program; a switch to another application is not.
    static bool leavesForControl(const QFocusEvent* event);
};
