#include "ControlQueryDialog.h"

#include "CheckMark.h"
#include "ControlTable.h"
#include "FormGeometry.h"
#include "FormStyle.h"
#include "Handler.h"
#include "Preview.h"
#include "Query.h"
#include "ReportTemplate.h"
#include "TDM.h"

#include <QDate>

namespace {

SpeedButton* checkButton(QWidget* parent, const ControlDialogDifferences::Named& at) {
    auto* b = place<SpeedButton>(parent, {.name = at.name, .geometry = at.geometry});
    b->setIcon(checkmark::icon());
    b->setIconSize({16, 16});
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

} // namespace

ControlQueryDialog::ControlQueryDialog(TDM& dm, const ControlDialogDifferences& d, ControlRequest all,
                                       ControlRequest byExecutor)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , all_(std::move(all))
    , byExecutor_(std::move(byExecutor)) {
    setObjectName(QString::fromLatin1(d.name));
    setWindowTitle(d.caption);
    formstyle::setWindowFont(*this);
    ui::setOuterSize(this, d.outerSize.width(), d.outerSize.height());
    ui::centreOnScreen(this, d.outerSize);

    Label1 = place<ClickLabel>(this, {.name = d.firstLabel.name,
                                      .geometry = d.firstLabel.geometry,
                                      .caption = d.firstLabelCaption,
                                      .textColour = d.labelColour,
                                      .font = formstyle::labelFont});
    secondLabel_ = place<QLabel>(this, {.name = d.secondLabel.name,
                                        .geometry = d.secondLabel.geometry,
                                        .caption = QStringLiteral("По исполнителю"),
                                        .textColour = d.labelColour,
                                        .font = formstyle::labelFont});
    // Labels size themselves to their text from their place, so that no face draws a caption cut short.
    for (QLabel* l : {static_cast<QLabel*>(Label1), secondLabel_})
        l->adjustSize();
    SpeedButton1 = checkButton(this, d.allButton);
    executorButton_ = checkButton(this, d.executorButton);
    DBLookupComboBox1 =
        place<DBLookupComboBox>(this, {.name = "DBLookupComboBox1", .geometry = d.executorBox});
    DBLookupComboBox1->setList(&dm.DataSource4, QStringLiteral("Fio"), QStringLiteral("Fio"));
    DBLookupComboBox1->setMaxVisibleItems(d.executorBoxRows);
    executorButton_->setEnabled(false);
    // The only control that takes the focus, so it has it whenever the dialog opens.
    DBLookupComboBox1->setFocus();

    ui::on(Label1, &ClickLabel::clicked, this, [this] { Label1Click(); });
    ui::on(SpeedButton1, &SpeedButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::on(DBLookupComboBox1, &DBLookupComboBox::clicked, this, [this] { DBLookupComboBox1Click(); });
}

void ControlQueryDialog::Label1Click() {
    SpeedButton1->setEnabled(true);
}

void ControlQueryDialog::DBLookupComboBox1Click() {
    executorButton_->setEnabled(true);
}

void ControlQueryDialog::SpeedButton1Click() {
    report::ReportTemplate& reg = all_.report();
    // The button stays enabled while its register is shown, but a press while the register is still being
    // made changes nothing: running the query again would reopen it under the run, which would then go on
    // from its first row and list rows twice.
    if (reg.running()) return;
    all_.query.run({{all_.dateParameter, QDate::currentDate()}});
    report::previewReport(reg);
    SpeedButton1->setEnabled(false);
}

void ControlQueryDialog::executorButtonClick() {
    report::ReportTemplate& reg = byExecutor_.report();
    if (reg.running()) return; // as for the button for all records
    byExecutor_.query.run({{QStringLiteral("I"), DBLookupComboBox1->shownText()},
                           {byExecutor_.dateParameter, QDate::currentDate()}});
    report::previewReport(reg);
    executorButton_->setEnabled(false);
}
