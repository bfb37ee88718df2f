#pragma once
// PENDING WINDOWS AND REPORT TEMPLATES. The instances of the start-up order whose windows and reports
// are built by later work: each is a plain, empty, named placeholder (a hidden window with its caption,
// or a named report object) so that start-up creates all of them in their place and the menu can show
// them. Each is replaced by the real class, under the same name, when its window or report is written.

#include <QObject>
#include <QWidget>

class PendingWindow : public QWidget {
    Q_OBJECT
public:
    PendingWindow(const QString& name, const QString& caption, QSize size);
};

// Windows (pending).
struct TForm6 : PendingWindow {
    TForm6();
}; // decree co-executor dialog "Добавление исполнителя"
struct TForm26 : PendingWindow {
    TForm26();
}; // letters co-executor dialog "Добавление исполнителя"
struct TForm27 : PendingWindow {
    TForm27();
}; // decree table window
