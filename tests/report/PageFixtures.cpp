#include "PageFixtures.h"

#include "PagePainter.h"
#include "TextMeasure.h"

QImage renderPage(const report::Page& page, double dpi, report::TextMeasure* shapes) {
    const double s = dpi / report::unitsPerInch;
    QImage image(int(page.width * s + 0.5), int(page.height * s + 0.5), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter p(&image);
    report::setUnitTransform(p, dpi, dpi);
    if (shapes)
        report::paintPage(p, page, *shapes);
    else
        report::paintPage(p, page);
    return image;
}
