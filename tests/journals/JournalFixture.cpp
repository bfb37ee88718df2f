#include "JournalFixture.h"

#include "BaseFolder.h"
#include "DemoData.h"
#include "Fonts.h"

#include <QTest>

JournalFixture::JournalFixture(bool demo) {
    application = std::make_unique<Application>();
    application->setTitle(QStringLiteral("Делопроизводство Ворнеталь"));
    ui::installFontSubstitutions();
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
