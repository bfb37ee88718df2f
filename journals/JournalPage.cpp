#include "JournalPage.h"

#include "MessageDialogs.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QTextEdit>

const QString JournalPage::deleteQuestion = QStringLiteral("Подтвердите удаление записи");

JournalPage::JournalPage(QWidget& sheet, Table& journal, DataSource& source)
    : QObject(&sheet)
    , sheet_(sheet)
    , journal_(journal)
    , source_(source) {}

void JournalPage::insertRecord() {
    journal_.insert();
}

void JournalPage::editRecord() {
    journal_.edit();
}

// The clerk registers one document after another: saving begins the next blank record at once. A failed
// save leaves the record as it was and begins nothing.
void JournalPage::postAndInsert() {
    journal_.post();
    journal_.insert();
}

void JournalPage::refreshJournal() {
    journal_.refresh();
}

void JournalPage::deleteAfterConfirmation() {
    if (!ui::askYesNo(deleteQuestion, sheet_.window())) return;
    journal_.remove();
}

void JournalPage::priorRecord() {
    journal_.prior();
}

void JournalPage::nextRecord() {
    journal_.next();
}

// Calendar days, not months: 31.01.2023 plus 30 days is 02.03.2023.
void JournalPage::dateFromPicker(const DateTimePicker& picker, const QString& field, int days) {
    journal_.edit();
    journal_.fieldByName(field).setValue(picker.date().addDays(days));
}

void JournalPage::open(const std::function<void()>& hook) {
    if (hook) hook();
}

void JournalPage::finishTable() {
    QWidget* previous = nullptr;
    for (const auto& w : placed_) {
        if (!w || w->focusPolicy() == Qt::NoFocus) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
        if (auto* text = qobject_cast<QTextEdit*>(w.data())) text->setTabChangesFocus(true);
    }
}

void JournalPage::setPictures(std::initializer_list<QAbstractButton*> buttons,
                              std::initializer_list<QIcon> icons) {
    auto icon = icons.begin();
    for (QAbstractButton* b : buttons) {
        b->setIcon(*icon++);
        b->setIconSize(QSize(16, 16));
    }
}

void JournalPage::setCalendarInk(DateTimePicker& picker, const QColor& ink) {
    QCalendarWidget* calendar = picker.calendarWidget();
    if (!calendar) return;
    QPalette p = calendar->palette();
    p.setColor(QPalette::Text, ink);
    p.setColor(QPalette::WindowText, ink);
    calendar->setPalette(p);
    for (int day = Qt::Monday; day <= Qt::Friday; ++day) {
        QTextCharFormat f = calendar->weekdayTextFormat(Qt::DayOfWeek(day));
        f.setForeground(ink);
        calendar->setWeekdayTextFormat(Qt::DayOfWeek(day), f);
    }
}

namespace pagestyle {

QStringList archiveItems() {
    return {QStringLiteral("01.04"), QStringLiteral("01.05"), QStringLiteral("01.06"),
            QStringLiteral("01.07"), QStringLiteral("01.08"), QStringLiteral("01.09"),
            QStringLiteral("01.10"), QStringLiteral("01.11"), QStringLiteral("01.12")};
}

QStringList controlKinds() {
    return {QStringLiteral("Постоянный"), QStringLiteral("Текущий")};
}

} // namespace pagestyle
