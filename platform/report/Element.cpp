/*
 * Builds the rows of a report's element table. Each public helper fixes the kind and the cells
 * that kind does not use, then hands the rest to one shared builder, which converts the box from
 * millimetres to units. Elements are returned by value, while a field element keeps only a plain
 * pointer to its dataset.
 */
#include "Element.h"

namespace report {

namespace {
Element make(ElementKind kind, const QString& name, const QString& text, Dataset* ds, double l, double t,
             double w, double h, FontCell f) {
    Element e;
    e.name = name;
    e.kind = kind;
    e.text = text;
    e.dataset = ds;
    e.left = mm(l);
    e.top = mm(t);
    e.width = mm(w);
    e.height = mm(h);
    e.font = f;
    return e;
}
} // namespace

Element label(const QString& name, const QString& text, double l, double t, double w, double h, FontCell f) {
    return make(ElementKind::Label, name, text, nullptr, l, t, w, h, f);
}
// The field's name travels in the element's text, so isField() has to be asked before text is read
// as literal words.
Element fieldText(const QString& name, Dataset* ds, const QString& field, double l, double t, double w,
                  double h, FontCell f) {
    return make(ElementKind::FieldText, name, field, ds, l, t, w, h, f);
}
Element fieldRichText(const QString& name, Dataset* ds, const QString& field, double l, double t, double w,
                      double h, FontCell f) {
    return make(ElementKind::FieldRichText, name, field, ds, l, t, w, h, f);
}
Element systemDate(const QString& name, double l, double t, double w, double h, FontCell f) {
    return make(ElementKind::SystemDate, name, {}, nullptr, l, t, w, h, f);
}
Element rectangle(const QString& name, double l, double t, double w, double h) {
    return make(ElementKind::Rectangle, name, {}, nullptr, l, t, w, h, inherited);
}
// The shared builder leaves lineStyle at Solid, so the style is set on its result. The font stays
// unset, as a line shows no text.
Element hLine(const QString& name, double l, double t, double w, double h, LineStyle s) {
    Element e = make(ElementKind::HorizontalLine, name, {}, nullptr, l, t, w, h, inherited);
    e.lineStyle = s;
    return e;
}
Element vLine(const QString& name, double l, double t, double w, double h, LineStyle s) {
    Element e = make(ElementKind::VerticalLine, name, {}, nullptr, l, t, w, h, inherited);
    e.lineStyle = s;
    return e;
}

} // namespace report
