#include "PageFixtures.h"

#include "PagePainter.h"

QImage renderPage(const report::Page& page, double dpi) {
    const double s = dpi / report::unitsPerInch;
    QImage image(int(page.width * s + 0.5), int(page.height * s + 0.5), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter p(&image);
    report::setUnitTransform(p, dpi, dpi);
    report::paintPage(p, page);
    return image;
}
