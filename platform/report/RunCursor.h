#pragma once
// Where a report run reads the records of its report dataset. A table is walked through a cursor of the
// run's own over the same file and index: the windows bound to the table do not follow the run record by
// record, and what the clerk does on them meanwhile (the arrows, "Новый", a quick search) neither moves
// the run nor is moved by it. Any other dataset is walked itself.

#include <QtGlobal>
#include <memory>

class Dataset;
class Table;

namespace report {

class RunCursor {
public:
    // Settles the dataset's pending edit first, as every move of the dataset would.
    explicit RunCursor(Dataset& dataset);
    ~RunCursor();
    RunCursor(const RunCursor&) = delete;
    RunCursor& operator=(const RunCursor&) = delete;

    // What the run steps through and its field elements of the report dataset read.
    Dataset& records() const;
    Dataset& reportDataset() const { return dataset_; }
    // How many records there are, for the progress in percent; -1 when that is not known (yet: a query's
    // result still being read).
    qint64 recordCount() const;
    // Leaves the report dataset on its last record, where the run ended, with its windows showing it; a
    // record the clerk began to edit or insert meanwhile is left as it is.
    void finish();

private:
    Dataset& dataset_;
    std::unique_ptr<Table> copy_;
};

} // namespace report
