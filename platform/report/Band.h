#pragma once
// A band of a report template: a title or detail strip of fixed height across the printable width, with
// its elements in drawing order.

#include "Element.h"

#include <QStringList>
#include <vector>

namespace report {

enum class BandKind { Title, Detail };

struct Band {
    QString name;
    BandKind kind = BandKind::Detail;
    Units height = 0;
    std::optional<ReportFont> font; // none: the report font
    std::vector<Element> elements;  // in drawing order
};

Band band(const QString& name, BandKind kind, double heightMm, std::vector<Element> rows);

// Puts elements, given in table order, into the drawing order that names every one of them exactly once;
// throws std::logic_error naming what does not match, since that is a mistake in a template's code.
void setDrawingOrder(std::vector<Element>& elements, const QStringList& order);

} // namespace report
