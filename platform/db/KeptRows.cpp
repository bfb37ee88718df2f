/*
 * Holds one ordered list of rows in memory under the index name and change mark it was read with,
 * and searches such a list by a field's stored value.
 */
#include "KeptRows.h"

#include "Engine.h"

const std::vector<Record>* KeptRows::rows(const QString& index, qint64 mark,
                                          const std::function<std::vector<Record>(int count)>& read) {
    if (mark_ != mark || index_.compare(index, Qt::CaseInsensitive) != 0) {
        drop();
        // One row past the limit is enough to show a longer list: 10001 rows set tooLong_, and
        // that answer holds until the mark or the index changes.
        rows_ = read(limit + 1);
        tooLong_ = rows_.size() > size_t(limit);
        if (tooLong_) rows_.clear();
        index_ = index;
        mark_ = mark;
    }
    return tooLong_ ? nullptr : &rows_;
}

void KeptRows::drop() {
    mark_.reset();
    tooLong_ = false;
    rows_.clear();
}

const Record* KeptRows::find(const std::vector<Record>& rows, int field, FieldType type,
                             const QVariant& value) {
    const QVariant wanted = storedForm(type, value);
    if (wanted.isNull()) return nullptr;
    for (const Record& r : rows) {
        const QVariant held = storedForm(type, r.values.value(field));
        if (!held.isNull() && held == wanted) return &r;
    }
    return nullptr;
}
