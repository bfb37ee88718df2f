#pragma once
// The co-executor dialog "Добавление исполнителя" of a journal: three executors chosen from the executors
// list and the item of each, bound straight to the journal's data source. It has no buttons and saves
// nothing; the page's operations save or drop what it changed. The close button only hides it, after the
// item typed last is written into the record, so that the page shows it at once.

#include <QWidget>

class DBEdit;
class DBLookupComboBox;
class DataSource;
class QLabel;
class TDM;

class CoExecutorDialog : public QWidget {
    Q_OBJECT
public:
    DBLookupComboBox* DBLookupComboBox1;
    DBLookupComboBox* DBLookupComboBox2;
    DBLookupComboBox* DBLookupComboBox3;
    DBEdit* DBEdit1;
    DBEdit* DBEdit2;
    DBEdit* DBEdit3;
    QLabel* Label1;
    QLabel* Label2;

protected:
    // `journal` is the journal's data source; the window stands at `position` on the screen.
    CoExecutorDialog(const QString& name, TDM& dm, DataSource& journal, QSize outer, QPoint position);
    void closeEvent(QCloseEvent* event) override;
};
