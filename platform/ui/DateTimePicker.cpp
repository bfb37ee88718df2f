#include "DateTimePicker.h"

DateTimePicker::DateTimePicker(QWidget* parent)
    : QDateEdit(parent) {
    setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    setDisplayFormat(QStringLiteral("d MMMM yyyy 'г.'"));
    setCalendarPopup(true);
}
