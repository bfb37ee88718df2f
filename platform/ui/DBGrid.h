#pragma once
// A grid over a table: one row a record, one column a field, read in windows as it scrolls. A click on a
// row makes its record current; the current record's row is selected when it is on a page read.

#include "TableWindowModel.h"

#include <QTableView>

class DataSource;

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    // The fields shown, in order; none: every field of the table.
    void setColumns(const QStringList& fieldNames);
    void bind(DataSource* source);
    TableWindowModel* windowModel() const { return model_; }

private:
    void rebuild();
    void followCurrent();
    void rowClicked(const QModelIndex& index);

    QPointer<DataSource> source_;
    QStringList columns_;
    TableWindowModel* model_ = nullptr;
    QMetaObject::Connection connections_[2];
};
