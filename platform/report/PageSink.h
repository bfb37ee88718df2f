#pragma once
// Where a report run puts its pages as they are finished: the preview's page store, or a printer.

#include "Page.h"

namespace report {

class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void addPage(Page&& page) = 0;
    // Percent of the report dataset's records done, or -1 when the record count is not known.
    virtual void progress(int /*percent*/) {}
};

} // namespace report
