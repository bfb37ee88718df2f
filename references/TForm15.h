#pragma once
// The organisations list "Справочник организаций": a card of the current organisation (name, address,
// head, telephone) with the ten-button navigator, on the data source the outgoing page's addressee box
// uses, so both always show the same organisation.

#include <QWidget>

class DBEdit;
class DBNavigator;
class QLabel;
class TDM;

class TForm15 : public QWidget {
    Q_OBJECT
public:
    explicit TForm15(TDM& dm);

    DBEdit* DBEdit1;
    DBEdit* DBEdit2;
    DBEdit* DBEdit3;
    DBEdit* DBEdit4;
    DBNavigator* DBNavigator1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
};
