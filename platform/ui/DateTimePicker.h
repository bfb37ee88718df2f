#pragma once
// A date picker with a drop-down calendar that shows the date in the long Russian format.

#include <QDateEdit>

class DateTimePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DateTimePicker(QWidget* parent = nullptr);
};
