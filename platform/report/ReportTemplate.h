#pragma once
// A report template: page set-up, report dataset or none, an optional title band, one detail band and
// the page elements drawn on every finished page. One instance per template lives as long as the program.

#include "Band.h"
#include "PageSetup.h"
#include "PrintChoices.h"

#include <QObject>
#include <functional>

class Dataset;

namespace report {

class PageSink;
struct RunOptions;
enum class RunResult;

class ReportTemplate : public QObject {
    Q_OBJECT
public:
    explicit ReportTemplate(const QString& name, QObject* parent = nullptr);

    Dataset* dataset = nullptr; // the report dataset, or none
    PageSetup pageSetup;
    ReportFont font; // the report font: Arial 10 pt
    std::optional<Band> title;
    Band detail;
    std::vector<Element> pageElements; // in drawing order, sheet coordinates
    // How many records the report dataset holds, for the progress in percent; none shows no percent.
    std::function<qint64()> recordCount;

    PrintChoices printChoices;

    bool running() const { return running_; }

private:
    // The run marks its template as running for as long as it lasts.
    friend RunResult runReport(ReportTemplate& t, PageSink& sink, const RunOptions& options);
    bool running_ = false;
};

} // namespace report
