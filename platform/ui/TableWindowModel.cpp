#include "TableWindowModel.h"

#include "DateFormat.h"

#include <algorithm>

TableWindowModel::TableWindowModel(Table* table, const QStringList& fieldNames, QObject* parent)
    : QAbstractTableModel(parent)
    , table_(table)
    , fieldNames_(fieldNames) {
    reload();
}

void TableWindowModel::reload() {
    beginResetModel();
    pages_.clear();
    lastOfPage_.clear();
    usage_.clear();
    fieldIndexes_.clear();
    rows_ = 0;
    if (table_ && table_->active()) {
        rows_ = int(table_->recordCount());
        for (const QString& name : fieldNames_) {
            Field* f = table_->findField(name);
            fieldIndexes_ << (f ? f->index() : -1);
        }
    }
    endResetModel();
}

int TableWindowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TableWindowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fieldNames_.size());
}

const std::vector<Record>* TableWindowModel::page(int number) const {
    auto touch = [&](int n) {
        usage_.erase(std::remove(usage_.begin(), usage_.end(), n), usage_.end());
        usage_.push_back(n);
        while (int(usage_.size()) > keptPages) {
            pages_.erase(usage_.front());
            usage_.erase(usage_.begin());
        }
    };
    if (auto it = pages_.find(number); it != pages_.end()) {
        touch(number);
        return &it->second;
    }
    if (!table_ || !table_->active()) return nullptr;
    const int lastPage = (rows_ - 1) / pageSize;
    std::vector<Record> rows;
    if (number == lastPage && number > 0) {
        // The end of the table is read backwards from its last record.
        int n = rows_ - number * pageSize;
        rows = table_->readRows(nullptr, n, false);
        std::reverse(rows.begin(), rows.end());
        ++pagesRead_;
    } else {
        // Forward from the nearest earlier page whose last record is known.
        int from = number - 1;
        while (from >= 0 && !lastOfPage_.count(from))
            --from;
        for (int p = from + 1; p <= number; ++p) {
            const Record* after = p > 0 ? &lastOfPage_.at(p - 1) : nullptr;
            rows = table_->readRows(after, pageSize, true);
            ++pagesRead_;
            if (rows.empty()) return nullptr;
            lastOfPage_[p] = rows.back();
        }
    }
    if (!rows.empty()) lastOfPage_[number] = rows.back();
    auto& stored = pages_[number] = std::move(rows);
    touch(number);
    return &stored;
}

const Record* TableWindowModel::record(int row) const {
    if (row < 0 || row >= rows_) return nullptr;
    const auto* p = page(row / pageSize);
    size_t at = size_t(row % pageSize);
    return p && at < p->size() ? &(*p)[at] : nullptr;
}

int TableWindowModel::currentRow() const {
    if (!table_ || !table_->active() || table_->isEmpty()) return -1;
    // The dataset does not show its row id, so the current record is recognised by its values.
    QVector<QVariant> current;
    for (size_t i = 0; i < table_->fields().size(); ++i)
        current << table_->fieldValue(int(i));
    for (const auto& [number, rows] : pages_)
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].values == current) return number * pageSize + int(i);
    return -1;
}

QString TableWindowModel::text(const Record& record, int column) const {
    int index = fieldIndexes_.value(column, -1);
    if (index < 0) return {};
    QVariant v = record.values.value(index);
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return dateformat::shortText(v.toDate());
    return v.toString();
}

QVariant TableWindowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const Record* r = record(index.row());
    return r ? QVariant(text(*r, index.column())) : QVariant();
}

QVariant TableWindowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return fieldNames_.value(section);
    return {};
}
