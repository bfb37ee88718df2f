#pragma once
// The decree table window: the whole decree journal as a grid in the order of its current index, the
// summary of the current record under it and a navigator beside it, all on the decree page's data source,
// so the row selected is the record on the page and the reverse. Shown modeless; closing hides it.

#include <QWidget>

class DBNavigator;
class DBRichEdit;
class RecordGrid;
class TDM;

class TForm27 : public QWidget {
    Q_OBJECT
public:
    explicit TForm27(TDM& dm);

    RecordGrid* DBGrid1;
    DBNavigator* DBNavigator1;
    DBRichEdit* DBRichEdit1;
};
