#pragma once
// The About window "О программе": the product's name, what it does and for whom it was made, its
// author and version, beside a picture in a raised frame. No handlers and no data; closing only hides it.

#include <QFrame>
#include <QLabel>
#include <QWidget>

class TForm8 : public QWidget {
    Q_OBJECT
public:
    TForm8();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Image1;
    QFrame* Bevel1;

    // The picture as stored with the window, before it is stretched into its box.
    static QImage picture();
};
