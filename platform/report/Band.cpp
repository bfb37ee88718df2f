#include "Band.h"

#include <stdexcept>

namespace report {

Band band(const QString& name, BandKind kind, double heightMm, std::vector<Element> rows) {
    Band b;
    b.name = name;
    b.kind = kind;
    b.height = mm(heightMm);
    b.elements = std::move(rows);
    return b;
}

void setDrawingOrder(std::vector<Element>& elements, const QStringList& order) {
    if (order.size() != qsizetype(elements.size()))
        throw std::logic_error(QStringLiteral("drawing order names %1 elements, the table has %2")
                                   .arg(order.size())
                                   .arg(elements.size())
                                   .toStdString());
    std::vector<Element> sorted;
    sorted.reserve(elements.size());
    std::vector<bool> taken(elements.size(), false);
    for (const QString& name : order) {
        size_t i = 0;
        while (i < elements.size() && (taken[i] || elements[i].name != name))
            ++i;
        if (i == elements.size())
            throw std::logic_error(
                ("drawing order names an unknown or repeated element " + name).toStdString());
        taken[i] = true;
        sorted.push_back(std::move(elements[i]));
    }
    elements = std::move(sorted);
}

} // namespace report
