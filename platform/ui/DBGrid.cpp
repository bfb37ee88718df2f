#include "DBGrid.h"

#include "DataSource.h"
#include "Handler.h"

#include <QHeaderView>

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(18);
    ui::on(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { rowClicked(index); });
}

void DBGrid::setColumns(const QStringList& fieldNames) {
    columns_ = fieldNames;
    rebuild();
}

void DBGrid::bind(DataSource* source) {
    for (auto& c : connections_)
        disconnect(c);
    source_ = source;
    if (source) {
        // A change of state may add, store or remove records: the pages are read again.
        connections_[0] = connect(source, &DataSource::stateChanged, this, [this] {
            if (model_) model_->reload();
            followCurrent();
        });
        connections_[1] = connect(source, &DataSource::recordChanged, this, &DBGrid::followCurrent);
    }
    rebuild();
}

void DBGrid::rebuild() {
    auto* table = source_ ? qobject_cast<Table*>(source_->dataset()) : nullptr;
    QStringList names = columns_;
    if (names.isEmpty() && table)
        for (const auto& f : table->fields())
            names << f->name();
    auto* old = model_;
    model_ = table ? new TableWindowModel(table, names, this) : nullptr;
    setModel(model_);
    delete old;
    followCurrent();
}

void DBGrid::followCurrent() {
    if (!model_) return;
    int row = model_->currentRow();
    if (row >= 0)
        selectRow(row);
    else
        clearSelection();
}

void DBGrid::rowClicked(const QModelIndex& index) {
    auto* table = source_ ? qobject_cast<Table*>(source_->dataset()) : nullptr;
    const Record* r = model_ ? model_->record(index.row()) : nullptr;
    if (!table || !r) return;
    const QStringList& key = table->definition().primaryKey;
    const QString field = key.isEmpty() ? table->fields().front()->name() : key.front();
    Field* f = table->findField(field);
    if (f) table->locate(field, r->values.value(f->index()));
}
