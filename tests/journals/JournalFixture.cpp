#include "JournalFixture.h"

#include "BaseFolder.h"
#include "DemoData.h"
#include "Fonts.h"
#include "PgTestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

JournalFixture::JournalFixture(bool demo, const QString& engine) {
    application = std::make_unique<Application>();
    application->setTitle(QStringLiteral("Делопроизводство Ворнеталь"));
    ui::installFontSubstitutions();
    ready = useEngine(engine, dir.path());
    if (!ready) return;
    if (demo)
        demodata::fill(dir.path(), QDate(2026, 12, 22));
    else
        basefolder::create(dir.path());
    dm = std::make_unique<TDM>(dir.path());

    window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("Form1"));
    window->setFont(ui::font(QStringLiteral("MS Sans Serif"), 8));
    PageControl1 = new PageControl(window.get());
    TabSheet3 = new TabSheet(PageControl1, QStringLiteral("TabSheet3"),
                             QStringLiteral("Регистрация постановлений, распоряжений губернатора и главы"));
    TabSheet2 = new TabSheet(PageControl1, QStringLiteral("TabSheet2"),
                             QStringLiteral("Регистрация писем, заявлений, жалоб граждан"));
    PageControl1->resize(792, 406);
    window->resize(PageControl1->size());
    auto pages = journals::buildPages(*TabSheet3, *TabSheet2, *dm);
    decree = pages.decree;
    letters = pages.letters;
}

JournalFixture::~JournalFixture() {
    window.reset();
}

bool JournalFixture::show() {
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) return false;
    // The tab control's frame and tab row around a page of 784 x 378, as this style draws them.
    const QSize page = TabSheet3->size();
    PageControl1->resize(PageControl1->width() + 784 - page.width(),
                         PageControl1->height() + 378 - page.height());
    window->resize(PageControl1->size());
    return QTest::qWaitFor([this] { return TabSheet3->size() == QSize(784, 378); });
}

void JournalFixture::openWindows(QWidget& Form6, QWidget& Form26, QWidget& Form27) {
    decree->hooks.showCoExecutors = [&Form6] { Application::showModeless(&Form6); };
    decree->hooks.showTable = [&Form27] { Application::showModeless(&Form27); };
    letters->hooks.showCoExecutors = [&Form26] { Application::showModeless(&Form26); };
}

void JournalFixture::add(Table& table, const QList<QPair<QString, QString>>& fields) {
    table.insert();
    for (const auto& [name, text] : fields)
        table.fieldByName(name).setText(text);
    table.post();
}

qint64 JournalFixture::stored(const Table& table) {
    Table check(QStringLiteral("Check"), dm->database, table.definition());
    check.open();
    return check.recordCount();
}

QString JournalFixture::storedField(const Table& table, const QString& nom, const QString& field) {
    Table check(QStringLiteral("Check"), dm->database, table.definition());
    check.open();
    if (!check.locate(QStringLiteral("Nom"), nom)) return {};
    return check.fieldByName(field).asString();
}

void JournalFixture::addThreeEach() {
    for (Table* t : {&dm->Table3, &dm->Table2}) {
        for (int i = 1; i <= 3; ++i)
            add(*t, {{"Nom", QString::number(i)},
                     {"Date", QStringLiteral("0%1.02.2026").arg(i)},
                     {"Nom_a", QStringLiteral("a%1").arg(i)}});
        t->first();
        t->next();
    }
}

TabSheet* JournalFixture::sheet(const PageDrive& page) const {
    return page.sheet == QLatin1String("TabSheet3") ? TabSheet3 : TabSheet2;
}

Table& JournalFixture::journal(const PageDrive& page) const {
    return page.table == QLatin1String("Table3") ? dm->Table3 : dm->Table2;
}

QWidget* JournalFixture::control(const PageDrive& page, const QString& name) const {
    return sheet(page)->findChild<QWidget*>(name);
}

void JournalFixture::click(const PageDrive& page, const QString& name) const {
    QWidget* w = control(page, name);
    if (!w)
        QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(name)), __FILE__, __LINE__);
    else
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

void JournalFixture::typeInto(const PageDrive& page, const QString& name, const QString& text) const {
    QWidget* w = control(page, name);
    click(page, name);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, text);
}

ModalWatch::ModalWatch(QMessageBox::StandardButton button) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        QMessageBox::StandardButton escape = QMessageBox::NoButton;
        if (QAbstractButton* b = box->escapeButton()) escape = box->standardButton(b);
        boxes << Box{box->windowTitle(),
                     box->text(),
                     box->icon(),
                     box->standardButtons(),
                     box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton,
                     escape};
        if (button == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else if (QAbstractButton* b = box->button(button))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            box->reject();
    });
    timer_.start(10);
}

ModalWatch::~ModalWatch() = default;

PageDrive PageDrive::decree() {
    return {"TabSheet3", "Table3",  "BitBtn37", "BitBtn38", "BitBtn39", "BitBtn40", "BitBtn41",
            "BitBtn3",   "BitBtn4", "DBEdit2",  "DBEdit20", "DBEdit1",  "DBEdit3"};
}

PageDrive PageDrive::letters() {
    return {"TabSheet2", "Table2",  "BitBtn25", "BitBtn26", "BitBtn27", "BitBtn28", "BitBtn29",
            "BitBtn6",   "BitBtn7", "DBEdit8",  "DBEdit13", "DBEdit7",  "DBEdit9"};
}
