#pragma once
// One element of a report template: its kind, content and box in units, as one row of an element table.
// The helpers below let a template read like its table: one call per row.

#include "ReportFont.h"
#include "Units.h"

#include <QString>
#include <optional>

class Dataset;

namespace report {

enum class ElementKind {
    Label,
    FieldText,
    FieldRichText,
    Rectangle,
    HorizontalLine,
    VerticalLine,
    SystemDate
};
enum class LineStyle { Solid, Dotted };

struct Element {
    QString name;
    ElementKind kind = ElementKind::Label;
    QString text;               // a label's text, or the field name of a field element
    Dataset* dataset = nullptr; // the dataset a field element reads
    Units left = 0, top = 0, width = 0, height = 0;
    std::optional<ReportFont> font; // none: the band's font, else the report font
    LineStyle lineStyle = LineStyle::Solid;

    bool isText() const {
        return kind == ElementKind::Label || kind == ElementKind::FieldText ||
               kind == ElementKind::SystemDate;
    }
    bool isField() const { return kind == ElementKind::FieldText || kind == ElementKind::FieldRichText; }
};

// Fonts in element tables: a font of its own, or none for "band font" / "report font".
using FontCell = std::optional<ReportFont>;
inline constexpr std::nullopt_t inherited = std::nullopt;

Element label(const QString& name, const QString& text, double l, double t, double w, double h,
              FontCell f = inherited);
Element fieldText(const QString& name, Dataset* ds, const QString& field, double l, double t, double w,
                  double h, FontCell f = inherited);
Element fieldRichText(const QString& name, Dataset* ds, const QString& field, double l, double t, double w,
                      double h, FontCell f = inherited);
Element systemDate(const QString& name, double l, double t, double w, double h, FontCell f = inherited);
Element rectangle(const QString& name, double l, double t, double w, double h);
Element hLine(const QString& name, double l, double t, double w, double h, LineStyle s = LineStyle::Solid);
Element vLine(const QString& name, double l, double t, double w, double h, LineStyle s = LineStyle::Solid);

} // namespace report
