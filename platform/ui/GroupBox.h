#pragma once
// A group box drawn as the windows are laid out for: its etched frame's top line runs through the middle
// of the caption, so that controls placed from the box's top edge (a label at 16 px) stand inside the
// frame rather than across it. Controls are placed on it in pixels.

#include <QGroupBox>

class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit GroupBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
