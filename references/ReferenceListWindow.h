#pragma once
// A reference list window of the grid family: one column of a list in a grid and a six-button navigator
// (prior, next, insert, delete, edit, post) under it. Everything it does is done by its data-aware
// controls on the list's dataset; closing it saves and cancels nothing.

#include <QPointer>
#include <QWidget>

class DBNavigator;
class DataSource;
class RecordGrid;

class ReferenceListWindow : public QWidget {
    Q_OBJECT
public:
    RecordGrid* DBGrid1;
    DBNavigator* DBNavigator1;

    // Binds the grid and the navigator once the data module exists.
    void bindList(DataSource& list);

    struct Layout {
        const char* name;
        QString caption;
        QSize outer;
        QRect grid;
        QRect navigator;
        const char* field;
        QString title;
        int columnWidth; // 0: the field's display width
    };

protected:
    // `centreOver` null: centred on the screen at creation; otherwise centred over that window whenever
    // shown.
    ReferenceListWindow(const Layout& layout, QWidget* centreOver);
    void showEvent(QShowEvent* event) override;

private:
    QString field_;
    QString title_;
    int columnWidth_;
    QPointer<QWidget> centreOver_;
};

// Window flags of the list windows: a resizable border and only the close button on the title bar.
Qt::WindowFlags referenceListFlags();
