#pragma once
// Pages held in memory as a page list, and the few templates the painter tests draw.

#include "FontFaces.h"
#include "PageList.h"
#include "PageQuery.h"
#include "ReportRun.h"
#include "ReportTemplate.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

struct VectorPages : report::PageList {
    std::vector<report::Page> pages;
    int pageCount() const override { return int(pages.size()); }
    report::PagePtr page(int i) const override {
        return std::make_shared<const report::Page>(pages.at(size_t(i)));
    }
};

inline VectorPages runPages(report::ReportTemplate& t) {
    CollectedPages out;
    report::runReport(t, out, {QDate(2026, 12, 22), false, {}});
    VectorPages v;
    v.pages = std::move(out.pages);
    return v;
}

namespace report {
class TextMeasure;
}

// A page drawn into an image of the given resolution, white paper; its unshaped lines shaped by `shapes`
// when given, as a printer shapes them for all its pages.
QImage renderPage(const report::Page& page, double dpi, report::TextMeasure* shapes = nullptr);

inline bool haveReportFonts() {
    report::installFontSubstitutes();
    return fontfaces::missingFaces().isEmpty();
}
