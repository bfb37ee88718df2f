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
    // A sink that draws each page and lets it go (a printer) keeps no page to show, save or read back,
    // and so needs no HTML of the pages' rich texts: it draws the documents the run laid out.
    virtual bool keepsPages() const { return true; }
};

} // namespace report
