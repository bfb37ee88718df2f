#pragma once
// The link through which controls and reports reach one dataset. With automatic editing on (always, in
// this program), a control that changes a bound value first asks the data source to put the dataset
// into edit.

#include "Dataset.h"

#include <QObject>
#include <QPointer>

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(const QString& name, Dataset* dataset = nullptr, QObject* parent = nullptr);

    Dataset* dataset() const { return dataset_; }
    void setDataset(Dataset* dataset);
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on) { autoEdit_ = on; }

    // Called by a control before it changes a bound value: in browse state with automatic editing on,
    // the dataset performs edit (on an empty dataset that inserts). Returns whether the dataset is
    // now in edit or insert state.
    bool edit();

signals:
    // Re-emitted from the dataset, so that a control bound here follows it.
    void stateChanged();
    void recordChanged();
    void fieldChanged(Field* field);

private:
    QPointer<Dataset> dataset_;
    bool autoEdit_ = true;
    QMetaObject::Connection connections_[3];
};
