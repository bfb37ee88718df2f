#pragma once
// Small readers of prepared pages for the report tests.

#include "Page.h"
#include "PageSink.h"

#include <QStringList>
#include <vector>

struct CollectedPages : report::PageSink {
    std::vector<report::Page> pages;
    std::vector<int> progressSeen;
    void addPage(report::Page&& p) override { pages.push_back(std::move(p)); }
    void progress(int percent) override { progressSeen.push_back(percent); }
};

// The texts of a page's text lines, in drawing order.
inline QStringList texts(const report::Page& page) {
    QStringList out;
    for (const auto& op : page.ops)
        if (op.kind == report::OpKind::Text) out << op.text;
    return out;
}

inline const report::PageOp* findText(const report::Page& page, const QString& text) {
    for (const auto& op : page.ops)
        if (op.kind == report::OpKind::Text && op.text == text) return &op;
    return nullptr;
}

// The operation drawn right before a given one.
inline const report::PageOp* before(const report::Page& page, const report::PageOp* op) {
    const auto i = op - page.ops.constData();
    return i > 0 ? &page.ops[i - 1] : nullptr;
}
