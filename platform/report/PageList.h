#pragma once
// Prepared pages as a numbered list, whatever holds them.

#include "Page.h"

namespace report {

class PageList {
public:
    virtual ~PageList() = default;
    virtual int pageCount() const = 0;
    virtual PagePtr page(int index) const = 0; // 0-based; throws ReportFileError on a damaged page
    // Where the pages put ink, all of them together (markExtent of each, united), in units. A list that
    // keeps it as its pages come need not read them all again.
    virtual QRectF markExtent() const {
        QRectF all;
        for (int i = 0; i < pageCount(); ++i)
            all |= report::markExtent(*page(i));
        return all;
    }
};

} // namespace report
