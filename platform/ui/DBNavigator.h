#pragma once
// A row of record buttons over a data source: the buttons the window names, in its order, each enabled
// by the dataset's state. The buttons never take the focus; delete asks "Delete record?" first.

#include "DataSource.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

    explicit DBNavigator(QWidget* parent = nullptr);

    void bind(DataSource* source);
    DataSource* source() const { return source_; }
    void setButtons(const QList<Button>& buttons);
    QList<Button> buttons() const { return order_; }
    QAbstractButton* button(Button which) const;
    static QString buttonName(Button which);

    // What a button does, also for code that presses it.
    void perform(Button which);

signals:
    void clicked(Button which); // after the button's operation

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateButtons();
    void layoutButtons();

    QPointer<DataSource> source_;
    QList<Button> order_;
    QList<QAbstractButton*> widgets_;
    QMetaObject::Connection connections_[2];
};
