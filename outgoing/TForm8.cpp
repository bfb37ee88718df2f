#include "TForm8.h"

#include "ControlTable.h"
#include "FormGeometry.h"
#include "FormStyle.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace {

// A resizable border with only the close button on the title bar.
Qt::WindowFlags aboutFlags() {
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

} // namespace

// A sheaf of documents with a seal: 154 x 200, drawn once.
QImage TForm8::picture() {
    QImage image(154, 200, QImage::Format_RGB32);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(0xD3, 0xEA, 0xEB));
    sky.setColorAt(1, QColor(0x7F, 0xA8, 0xC9));
    g.fillRect(image.rect(), sky);
    g.setPen(QPen(QColor(0x00, 0x00, 0x80), 2));
    for (int i = 0; i < 3; ++i) {
        g.setBrush(QColor(0xFF, 0xFF, 0xFF - 20 * i));
        g.drawRect(QRectF(30 - 8 * i, 30 + 10 * i, 96, 128));
    }
    g.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    for (int y = 70; y < 150; y += 12)
        g.drawLine(22, y, 100, y);
    g.setPen(QPen(QColor(0xB0, 0x00, 0x00), 3));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QPointF(92, 150), 22, 22);
    g.end();
    return image;
}

TForm8::TForm8()
    : QWidget(nullptr, aboutFlags()) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("О программе"));
    formstyle::setWindowFont(*this);
    ui::setOuterSize(this, 370, 136);
    ui::centreOnScreen(this, {370, 136});

    // The frame first, so that the picture lies over it.
    // clang-format off
    Bevel1 = place<QFrame>(this, {.name = "Bevel1", .geometry = {8, 8, 73, 89}});
    Label1 = place<QLabel>(this, {.name = "Label1", .geometry = {144, 8, 0, 16}, .caption = "\"Ведомир\"", .font = formstyle::labelFont});
    Label2 = place<QLabel>(this, {.name = "Label2", .geometry = {112, 32, 200, 13}, .caption = "Электронная обработка  документации"});
    Label6 = place<QLabel>(this, {.name = "Label6", .geometry = {128, 48, 167, 13}, .caption = "Специально для  администрации"});
    Label7 = place<QLabel>(this, {.name = "Label7", .geometry = {112, 64, 0, 13}, .caption = "Ярвельского района Тальвинской области"});
    Label4 = place<QLabel>(this, {.name = "Label4", .geometry = {104, 88, 0, 13}, .caption = "Автор: отдел ИТ"});
    Label5 = place<QLabel>(this, {.name = "Label5", .geometry = {240, 88, 108, 13}, .caption = "Версия 1.0    "});
    Image1 = place<QLabel>(this, {.name = "Image1", .geometry = {16, 16, 57, 73}});
    // clang-format on
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Every label takes the width of its text; the widths in the table are what the texts needed in
    // the old face, which ours runs a little wider than.
    for (QLabel* l : {Label1, Label2, Label6, Label7, Label4, Label5})
        l->resize(l->sizeHint().width(), l->height());
    // Stretched into its box without keeping its proportions.
    Image1->setPixmap(QPixmap::fromImage(picture()));
    Image1->setScaledContents(true);
}
