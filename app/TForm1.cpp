#include "TForm1.h"

#include "ControlTable.h"
#include "FormStyle.h"
#include "Handler.h"
#include "JournalPage.h"
#include "JournalPages.h"
#include "NumberTransfer.h"
#include "TDM.h"
#include "TDecreePage.h"
#include "TOutgoingPage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>

namespace {

void open(const std::function<void()>& hook) {
    if (hook) hook();
}

} // namespace

TForm1::TForm1()
    : QMainWindow(nullptr) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Делопроизводство. Журнал регистрации входящих и исходящих документов"));
    formstyle::setWindowFont(*this);

    PageControl1 = new PageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->setExpanding(false);
    PageControl1->setUsesScrollButtons(true);
    TabSheet3 = new TabSheet(PageControl1, QStringLiteral("TabSheet3"),
                             QStringLiteral("Регистрация постановлений, распоряжений губернатора и главы"));
    TabSheet2 = new TabSheet(PageControl1, QStringLiteral("TabSheet2"),
                             QStringLiteral("Регистрация писем, заявлений, жалоб граждан"));
    TabSheet1 =
        new TabSheet(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("Исходящие документы"));
    setCentralWidget(PageControl1);
    ui::on(PageControl1, &PageControl::entered, this, [this] { PageControl1Enter(); });
    // PageControl1Exit belongs to the outgoing number transfer and is connected with it, in bindData.

    buildMenu();

    // The outer size is 800 x 452 with the frame; the client area under the menu bar is the 792 x 406
    // of the tab control.
    resize(792, 406 + menuBar()->sizeHint().height());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(area.center() - QPoint(800 / 2, 452 / 2));
    }
    FormCreate();
    // The first focus of the window is the tab control itself.
    PageControl1->setFocus();
}

TForm1::~TForm1() = default;

QMenu* TForm1::entry(const char* name, const QString& caption) {
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

QAction* TForm1::item(QMenu* entry, const char* name, const QString& caption, void (TForm1::*handler)()) {
    QAction* a = entry->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (handler) ui::on(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
}

void TForm1::buildMenu() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    N1 = entry("N1", QStringLiteral("Журналы"));
    N4 = item(N1, "N4", QStringLiteral("Постановления Губернатора и главы"), &TForm1::N4Click);
    N3 = item(N1, "N3", QStringLiteral("Письма и жалобы"), &TForm1::N3Click);
    N21 = item(N1, "N21", QStringLiteral("Исходящие"), &TForm1::N21Click);
    N9 = entry("N9", QStringLiteral("Запросы"));
    N13 = item(N9, "N13", QStringLiteral("Письма и жалобы"), &TForm1::N13Click);
    N14 = item(N9, "N14", QStringLiteral("Постановления"), &TForm1::N14Click);
    // Disabled from the start, and nothing enables them.
    N13->setEnabled(false);
    N14->setEnabled(false);
    N18 = entry("N18", QStringLiteral("Справочники"));
    N19 = item(N18, "N19", QStringLiteral("Исполнителей"), &TForm1::N19Click);
    N20 = item(N18, "N20", QStringLiteral("Кураторов"), &TForm1::N20Click);
    N5 = item(N18, "N5", QStringLiteral("Типов документов"), &TForm1::N5Click);
    N6 = item(N18, "N6", QStringLiteral("Организаций"), &TForm1::N6Click);
    N15 = entry("N15", QStringLiteral("О программе"));
    N16 = item(N15, "N16", QStringLiteral("Помощь"), nullptr); // no handler: choosing it does nothing
    N17 = item(N15, "N17", QStringLiteral("Автор"), &TForm1::N17Click);
}

void TForm1::bindData(TDM& dm) {
    dm_ = &dm;
    const journals::Pages pages = journals::buildPages(*TabSheet3, *TabSheet2, dm);
    DecreePage = pages.decree;
    LettersPage = pages.letters;
    OutgoingPage = new TOutgoingPage(*TabSheet1, dm);
    OutgoingTransfer =
        new NumberTransfer(*OutgoingPage, *TabSheet1, {TabSheet3, &dm.Table3, DecreePage->DBEdit1},
                           {TabSheet2, &dm.Table2, LettersPage->DBEdit7});
    ui::on(PageControl1, &PageControl::exited, this, [this] { PageControl1Exit(); });
}

void TForm1::FormCreate() {
    DateTimePicker1 = place<DateTimePicker>(TabSheet3, TDecreePage::datePickerRow());
    DateTimePicker1->setDate(QDate::currentDate());
    // Always open on the decree page, whichever page was active before.
    TabSheet3->showPage();
}

void TForm1::PageControl1Enter() {
    if (!dm_) return;
    dm_->Table2.last();
    dm_->Table3.last();
}

void TForm1::PageControl1Exit() {
    if (OutgoingTransfer) OutgoingTransfer->PageControl1Exit();
}

void TForm1::N4Click() {
    TabSheet3->showPage();
}
void TForm1::N3Click() {
    TabSheet2->showPage();
}
void TForm1::N21Click() {
    TabSheet1->showPage();
}
void TForm1::N13Click() {
    open(hooks.showLettersQuery);
}
void TForm1::N14Click() {
    open(hooks.showDecreeQuery);
}
void TForm1::N19Click() {
    open(hooks.showExecutors);
}
void TForm1::N20Click() {
    open(hooks.showCurators);
}
void TForm1::N5Click() {
    open(hooks.showDocumentTypes);
}
void TForm1::N6Click() {
    open(hooks.showOrganisations);
}
void TForm1::N17Click() {
    open(hooks.showAbout);
}

void TForm1::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) emit closed();
}
