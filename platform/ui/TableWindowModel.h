#pragma once
// The rows of a table for a view, read in windows of a few dozen records as the view asks for them, never
// all at once. Pages are reached from the nearest page already read (or from either end of the table);
// only a bounded number of pages is kept.

#include "Table.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <map>

class TableWindowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int pageSize = 64;
    static constexpr int keptPages = 16;

    TableWindowModel(Table* table, const QStringList& fieldNames, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The record shown in a row (reading its page when needed); null past the end.
    const Record* record(int row) const;
    // The row of the current record among the pages read so far; -1 when not read.
    int currentRow() const;
    // Forgets every page and counts the records again, after the table changed.
    void reload();
    // Pages read from the table so far, for a look at how much was read.
    int pagesRead() const { return pagesRead_; }

private:
    const std::vector<Record>* page(int number) const;
    QString text(const Record& record, int column) const;

    QPointer<Table> table_;
    QStringList fieldNames_;
    QVector<int> fieldIndexes_;
    int rows_ = 0;
    mutable std::map<int, std::vector<Record>> pages_;
    mutable std::map<int, Record> lastOfPage_; // the last record of each page read, to go on from
    mutable std::vector<int> usage_;           // page numbers, most recently used last
    mutable int pagesRead_ = 0;
};
