#pragma once
// A framed tool button that never takes the input focus, so pressing it leaves the focus where it was.

#include <QToolButton>

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);
};
