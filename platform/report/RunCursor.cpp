#include "RunCursor.h"

#include "Query.h"
#include "Table.h"

namespace report {

namespace {
// The run reads its records a group at a time: each statement takes and frees the file's read lock, so
// another copy's save waits for one group at the most, and a record the clerk changes while the run
// goes on prints as it stood a group earlier, a few milliseconds before it is drawn.
constexpr int recordsReadAtOnce = 32;
} // namespace

RunCursor::RunCursor(Dataset& dataset)
    : dataset_(dataset) {
    dataset_.settle();
    if (auto* table = qobject_cast<Table*>(&dataset_)) {
        copy_ = std::make_unique<Table>(table->name(), table->database(), table->definition());
        copy_->open();
        if (!table->indexName().isEmpty()) copy_->setIndexName(table->indexName());
        copy_->setReadAhead(recordsReadAtOnce);
    }
}

RunCursor::~RunCursor() = default;

Dataset& RunCursor::records() const {
    return copy_ ? *copy_ : dataset_;
}

qint64 RunCursor::recordCount() const {
    if (copy_) return copy_->recordCount();
    if (auto* query = qobject_cast<Query*>(&dataset_)) return query->recordCountIfRead();
    return -1;
}

void RunCursor::finish() {
    if (copy_ && dataset_.active() && !dataset_.editing()) dataset_.last();
}

} // namespace report
