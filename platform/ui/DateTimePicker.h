#pragma once
// A date picker with a drop-down calendar that shows the date in the long Russian format.

#include <QDateEdit>

class DateTimePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DateTimePicker(QWidget* parent = nullptr);

protected:
    // Tab moves on to the next control, as in every other control of a window, instead of stepping
    // between the day, the month and the year.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};
