#pragma once
// Prepared pages as a numbered list, whatever holds them.

#include "Page.h"

namespace report {

class PageList {
public:
    virtual ~PageList() = default;
    virtual int pageCount() const = 0;
    virtual PagePtr page(int index) const = 0; // 0-based; throws ReportFileError on a damaged page
};

} // namespace report
