#include "DataSource.h"

DataSource::DataSource(const QString& name, Dataset* dataset, QObject* parent)
    : QObject(parent) {
    setObjectName(name);
    setDataset(dataset);
}

void DataSource::setDataset(Dataset* dataset) {
    for (auto& c : connections_)
        disconnect(c);
    dataset_ = dataset;
    if (!dataset) return;
    connections_[0] = connect(dataset, &Dataset::stateChanged, this, &DataSource::stateChanged);
    connections_[1] = connect(dataset, &Dataset::recordChanged, this, &DataSource::recordChanged);
    connections_[2] = connect(dataset, &Dataset::fieldChanged, this, &DataSource::fieldChanged);
    emit recordChanged();
}

bool DataSource::edit() {
    if (!dataset_ || !dataset_->active()) return false;
    if (autoEdit_ && dataset_->state() == Dataset::State::Browse) dataset_->edit();
    return dataset_->editing();
}
