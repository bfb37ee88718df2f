#include "ProgramFixture.h"

#include "BaseFolder.h"
#include "UiFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

bool ProgramFixture::start(const std::function<void(TDM&)>& fill) {
    basefolder::create(dir.path());
    if (fill) {
        TDM dm(dir.path());
        fill(dm);
    }
    p = program::create(dir.path());
    page = p->Form1->OutgoingPage;
    transfer = p->Form1->OutgoingTransfer;
    p->Form1->show();
    p->Form1->activateWindow();
    return QTest::qWaitForWindowActive(p->Form1.get());
}

void ProgramFixture::stop() {
    p.reset();
}

void ProgramFixture::add(Table& table, const QList<QPair<QString, QString>>& fields) {
    UiFixture::add(table, fields);
}

void ProgramFixture::threeOutgoing(TDM& dm) {
    add(dm.Table6, {{"Nom_icx", "10"}, {"Date", "01.02.2026"}, {"Isp", "Петров"}, {"Naim", "Водоканал"}});
    add(dm.Table6, {{"Nom_icx", "12"}, {"Date", "02.02.2026"}, {"Isp", "Орлова"}, {"Naim", "Водоканал"}});
    add(dm.Table6, {{"Nom_icx", "9"}, {"Date", "03.02.2026"}, {"Isp", "Сидоров"}, {"Naim", "Горгаз"}});
}

void ProgramFixture::oneEachJournal(TDM& dm, const QString& nomIsx) {
    for (Table* t : {&dm.Table3, &dm.Table2})
        add(*t, {{"Nom", "1"}, {"Date", "05.02.2026"}, {"Nom_a", "a1"}, {"Nom_isx", nomIsx}});
}

QString ProgramFixture::stored(const Table& table, const QString& keyField, const QString& key,
                               const QString& field) {
    Table check(QStringLiteral("Check"), p->DM->database, table.definition());
    check.open();
    if (!check.locate(keyField, key)) return {};
    return check.fieldByName(field).asString();
}

qint64 ProgramFixture::storedCount(const Table& table) {
    Table check(QStringLiteral("Check"), p->DM->database, table.definition());
    check.open();
    return check.recordCount();
}

QWidget* ProgramFixture::control(const QString& name) const {
    return p->Form1->findChild<QWidget*>(name);
}

void ProgramFixture::click(QWidget* w) const {
    QVERIFY2(w, "no such control");
    QVERIFY2(w->isVisible(), qPrintable(w->objectName() + " is not visible"));
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void ProgramFixture::click(const QString& name) const {
    click(control(name));
}

void ProgramFixture::typeInto(const QString& name, const QString& text) const {
    QWidget* w = control(name);
    click(w);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QTest::keyClick(e, Qt::Key_End);
    }
    typeText(w, text);
}

QString ProgramFixture::current(const Table& table, const QString& field) const {
    return table.fieldByName(field).asString();
}
