#pragma once
// An editing grid over a table that holds only the screen of rows around the current record: the rows
// are read from the current record backwards and forwards when it moves, so a table of any size shows at
// once. Its current row is always the dataset's current record; scrolling moves the record, as clicking
// a row does. It edits in place (typing starts the edit), Insert begins a record, Ctrl+Delete deletes after
// "Delete record?", Escape cancels, and an untouched new record is dropped when the grid loses the focus.
// The indicator column marks the current row. The scroll bar tells only first, middle and last.

#include "DataSource.h"

#include <QFrame>
#include <QPointer>

class QScrollBar;
class QTableView;
class Table;

class RecordGrid : public QFrame, public PendingEditor {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        int width = 0; // 0: the field's display width, never narrower than the title
    };

    explicit RecordGrid(QWidget* parent = nullptr);
    ~RecordGrid() override;

    void setColumns(const QList<Column>& columns);
    void bind(DataSource* source);
    DataSource* source() const { return source_; }

    QTableView* view() const;
    QScrollBar* scrollBar() const { return scrollBar_; }
    // Rows a screen holds, and rows shown now (fewer when the table is short).
    int visibleRows() const;
    int rowCount() const;
    // The row of the current record; -1 when nothing is shown.
    int currentRow() const;
    // The row id of the record in a row (0 for a new record not yet stored).
    qint64 rowId(int row) const;
    // The text shown in a cell.
    QString cellText(int row, int column) const;
    // Rows read from the table since the grid was bound, for a look at how much a move costs.
    qint64 rowsRead() const;

    // Moves the current record by `count` rows (negative: back); stops at either end. The current row
    // goes down (up) as far as the screen lets it, then the screen follows, and the rows passed are the
    // rows it shows: a screen on is one screen read.
    void moveBy(int count);
    // Ctrl+Delete: the question, then delete.
    void deleteWithQuestion();

    // Typed cell text not yet in its field is written there (settling the pending edit asks for it).
    void writePendingText() override;
    bool hasPendingText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Model;
    class View;
    class Delegate;
    friend class View;
    friend class Delegate;

    Table* table() const;
    // The screen read anew around the current record; a hidden grid only notes that it must be.
    void refill();
    // After a move: one step is followed from the rows on the screen, anything else read anew.
    void follow();
    // The rows' room changed: the screen is read anew when it now holds another number of rows.
    void viewportChanged();
    void updateCurrentCell();
    void updateScrollBar();
    void scrollAction(int action);
    void layoutParts();
    void applyWidths();
    void editorOpened(QWidget* editor, int column);
    void editorClosed();
    void focusLeft();

    QPointer<DataSource> source_;
    QList<Column> columns_;
    Model* model_;
    View* view_;
    QScrollBar* scrollBar_;
    QPointer<QWidget> editor_;
    int editorColumn_ = -1;
    bool editorTyped_ = false; // the open cell holds text typed since it opened
    int column_ = 0;           // the current cell's column
    bool refilling_ = false;
    bool stale_ = true;     // the screen must be read anew before it is shown
    qint64 shownRowid_ = 0; // the current record when the screen was last brought up to date
    QString shownIndex_;
    qint64 placedRowid_ = 0; // the record a move has laid the screen out for, until it is current
    QMetaObject::Connection connections_[3];
};
