#pragma once
// A report run: turns a template and the current state of its datasets into finished pages, band by
// band, as the pagination rules of the engine say.

#include "PageSink.h"

#include <QDate>
#include <functional>

namespace report {

class ReportTemplate;

struct RunOptions {
    QDate today;                     // the run's date; none: the day the run starts
    bool processEvents = true;       // handle waiting window messages between records
    std::function<bool()> cancelled; // asked between records
};

enum class RunResult { Finished, Cancelled };

// Database errors propagate; the pages already given to the sink stay there.
RunResult runReport(ReportTemplate& t, PageSink& sink, const RunOptions& options = {});

} // namespace report
