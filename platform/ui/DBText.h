#pragma once
// A label that shows a field of the current record.

#include "FieldLink.h"

#include <QLabel>

class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& fieldName);

private:
    FieldLink* link_;
};
