#pragma once
// Short makers for the rows of our element tables: names and texts as UTF-8 literals and a font in
// every row, so that a template's code reads like its table, one call per row.

#include "Element.h"

namespace rows {

using report::Element;
using report::FontCell;
using report::LineStyle;

inline constexpr LineStyle Dotted = LineStyle::Dotted;

inline QString u8(const char* text) {
    return QString::fromUtf8(text);
}

inline Element label(const char* name, const char* text, double l, double t, double w, double h, FontCell f) {
    return report::label(u8(name), u8(text), l, t, w, h, f);
}
inline Element field(const char* name, Dataset* ds, const char* fieldName, double l, double t, double w,
                     double h, FontCell f) {
    return report::fieldText(u8(name), ds, u8(fieldName), l, t, w, h, f);
}
inline Element richField(const char* name, Dataset* ds, const char* fieldName, double l, double t, double w,
                         double h, FontCell f) {
    return report::fieldRichText(u8(name), ds, u8(fieldName), l, t, w, h, f);
}
inline Element date(const char* name, double l, double t, double w, double h, FontCell f) {
    return report::systemDate(u8(name), l, t, w, h, f);
}
inline Element rect(const char* name, double l, double t, double w, double h) {
    return report::rectangle(u8(name), l, t, w, h);
}
inline Element hline(const char* name, double l, double t, double w, double h,
                     LineStyle s = LineStyle::Solid) {
    return report::hLine(u8(name), l, t, w, h, s);
}
inline Element vline(const char* name, double l, double t, double w, double h,
                     LineStyle s = LineStyle::Solid) {
    return report::vLine(u8(name), l, t, w, h, s);
}

// A drawing order written as one string of names separated by blanks.
QStringList order(const char* names);

} // namespace rows
