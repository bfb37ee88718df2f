#pragma once
// The design the three control query dialogs share: a label and a button for all the journal records whose
// control date has come, a label, an executor box and a button for those of one executor. Each button runs
// its query with today's date and previews its register. A dialog gives only its differences as data.

#include "ClickLabel.h"
#include "DBLookupComboBox.h"
#include "SpeedButton.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>

class Query;
class TDM;
namespace report {
class ReportTemplate;
}

// What tells one dialog from the others.
struct ControlDialogDifferences {
    struct Named {
        const char* name;
        QRect geometry;
    };
    const char* name;
    QString caption;
    QSize outerSize;
    QColor labelColour; // none: the window text colour
    Named firstLabel;   // Label1
    QString firstLabelCaption;
    Named secondLabel; // "По исполнителю"
    Named allButton;   // SpeedButton1
    Named executorButton;
    QRect executorBox; // DBLookupComboBox1
    int executorBoxRows;
};

// A request: the query it runs, the name of that query's date parameter, and the register it previews.
// The register is reached by its instance at the time of the press, since the dialogs are created before
// the report templates.
struct ControlRequest {
    Query& query;
    QString dateParameter;
    std::function<report::ReportTemplate&()> report;
};

class ControlQueryDialog : public QWidget {
    Q_OBJECT
public:
    ControlQueryDialog(TDM& dm, const ControlDialogDifferences& differences, ControlRequest all,
                       ControlRequest byExecutor);

    ClickLabel* Label1;
    SpeedButton* SpeedButton1;
    DBLookupComboBox* DBLookupComboBox1;

    void Label1Click();
    void SpeedButton1Click();
    void DBLookupComboBox1Click();

protected:
    // The request by executor, run by the dialog's own button and handler of its own name.
    void executorButtonClick();

    QLabel* secondLabel_;
    SpeedButton* executorButton_;

private:
    ControlRequest all_;
    ControlRequest byExecutor_;
};

// The instance a handler reaches by its name, as it stands at the time of the call.
template <typename T> std::function<report::ReportTemplate&()> instance(const std::unique_ptr<T>& slot) {
    return [&slot]() -> report::ReportTemplate& { return *slot; };
}
