#include "CheckMark.h"

#include <QPixmap>

namespace checkmark {
namespace {

// The bitmap pixel by pixel; each letter is a colour of the 16-colour table below.
const char* const rows[16] = {
    "................................", "................................",
    ".............k...............g..", "............krk.............ggg.",
    "...........krrk............ggggw", "..........krrk............ggggww",
    "..k......krrk.....g......ggggww.", ".krk....krrk.....ggg....ggggww..",
    ".krrk..krrk......gggg..ggggww...", "..krrkkrrk........ggggggggww....",
    "...krrrrk..........ggggggww.....", "....krrk............ggggww......",
    ".....kk..............ggww.......", "......................ww........",
    "................................", "................................",
};

// The classic 16 colours; the background letter is the olive that the lower-left pixel holds.
struct Entry {
    char letter;
    QRgb colour;
};
const Entry table[16] = {
    {'k', qRgb(0x00, 0x00, 0x00)}, {'m', qRgb(0x80, 0x00, 0x00)}, {'G', qRgb(0x00, 0x80, 0x00)},
    {'.', qRgb(0x80, 0x80, 0x00)}, {'n', qRgb(0x00, 0x00, 0x80)}, {'p', qRgb(0x80, 0x00, 0x80)},
    {'t', qRgb(0x00, 0x80, 0x80)}, {'g', qRgb(0x80, 0x80, 0x80)}, {'s', qRgb(0xC0, 0xC0, 0xC0)},
    {'r', qRgb(0xFF, 0x00, 0x00)}, {'l', qRgb(0x00, 0xFF, 0x00)}, {'y', qRgb(0xFF, 0xFF, 0x00)},
    {'b', qRgb(0x00, 0x00, 0xFF)}, {'f', qRgb(0xFF, 0x00, 0xFF)}, {'a', qRgb(0x00, 0xFF, 0xFF)},
    {'w', qRgb(0xFF, 0xFF, 0xFF)},
};

int colourIndex(char letter) {
    for (int i = 0; i < 16; ++i)
        if (table[i].letter == letter) return i;
    return 0;
}

} // namespace

QImage bitmap() {
    QImage image(32, 16, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const Entry& e : table)
        colours << e.colour;
    image.setColorTable(colours);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, uint(colourIndex(rows[y][x])));
    // The colour of the lower-left pixel stands for "no paint", wherever it occurs.
    const int transparent = image.pixelIndex(0, 15);
    colours[transparent] = qRgba(0, 0, 0, 0);
    image.setColorTable(colours);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QIcon icon() {
    const QImage whole = bitmap();
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(whole.copy(0, 0, 16, 16)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(whole.copy(16, 0, 16, 16)), QIcon::Disabled);
    return icon;
}

} // namespace checkmark
