// The About window inside the whole program: its controls as its table gives them, its frame, and its
// showing from the menu "О программе" -> "Автор": modeless, brought to the front when shown again,
// only hidden when closed, its controls staying put when it is resized.

#include "FontFaces.h"
#include "ProgramFixture.h"
#include "TForm8.h"
#include "UiFixture.h"

#include <QFontInfo>
#include <QFrame>
#include <QMenuBar>
#include <QTest>

namespace {

// One row of the window's table. Width 0: sized to its text.
struct Row {
    const char* name;
    const char* kind;
    QRect geometry;
    int points;
    bool bold;
    const char* caption; // null: left to us, but not empty
};

// clang-format off
const Row rows[] = {
    {"Label1", "label", {144, 8, 0, 16}, 10, true, "\"Ведомир\""},
    {"Label2", "label", {112, 32, 200, 13}, 8, false, "Электронная обработка  документации"},
    {"Label6", "label", {128, 48, 167, 13}, 8, false, "Специально для  администрации"},
    {"Label7", "label", {112, 64, 0, 13}, 8, false, "Ярвельского района Тальвинской области"},
    {"Label4", "label", {104, 88, 0, 13}, 8, false, nullptr},
    {"Label5", "label", {240, 88, 108, 13}, 8, false, nullptr},
    {"Image1", "picture", {16, 16, 57, 73}, 8, false, ""},
    {"Bevel1", "bevel", {8, 8, 73, 89}, 8, false, ""},
};
// clang-format on

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void window();
    void everyControl_data();
    void everyControl();
    void pictureIsStretchedIntoItsFrame();
    void shownModelessFromTheMenu();
    void resizingLeavesTheControls();

private:
    ProgramFixture fx;
    TForm8* form() { return fx.p->Form8.get(); }
    void chooseAuthor();
};

void TestAbout::initTestCase() {
    QVERIFY(fx.start());
}

void TestAbout::cleanupTestCase() {
    fx.stop();
    QVERIFY(noWindowLeft());
}

// Through the real menu: the entry on the menu bar, then the item in its list.
void TestAbout::chooseAuthor() {
    QMenuBar* bar = fx.p->Form1->menuBar();
    QMenu* entry = fx.p->Form1->N15;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(entry->menuAction()).center());
    QTRY_VERIFY(entry->isVisible());
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->actionGeometry(fx.p->Form1->N17).center());
    QTRY_VERIFY(!entry->isVisible());
}

void TestAbout::window() {
    TForm8* f = form();
    QCOMPARE(f->objectName(), QStringLiteral("Form8"));
    QCOMPARE(f->windowTitle(), QStringLiteral("О программе"));
    QVERIFY(!f->isVisible());
    // 370 x 136 outside, with the classic frame of 4 px a side and a 19 px title bar.
    QCOMPARE(f->size(), QSize(370 - 8, 136 - 27));
    const Qt::WindowFlags flags = f->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(f->minimumSize() != f->maximumSize());
    QVERIFY(!f->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(f->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(QFontInfo(f->font()).family(), fontfaces::drawnWith(QStringLiteral("MS Sans Serif")));
    QCOMPARE(f->font().pixelSize(), 11);
}

void TestAbout::everyControl_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(rows)); ++i)
        QTest::newRow(rows[i].name) << i;
}

void TestAbout::everyControl() {
    QFETCH(int, row);
    const Row& r = rows[row];
    auto* w = form()->findChild<QWidget*>(QString::fromLatin1(r.name));
    QVERIFY2(w, r.name);
    QCOMPARE(w->parentWidget(), form());
    QVERIFY(w->isVisibleTo(form()));
    const QByteArray kind(r.kind);
    QRect expected = r.geometry;
    // Labels size themselves to their text; a width in the table is what the text needed in the old face.
    if (kind == "label" || expected.width() == 0) expected.setWidth(w->sizeHint().width());
    QCOMPARE(w->geometry(), expected);
    if (kind == "label") {
        auto* l = qobject_cast<QLabel*>(w);
        QVERIFY(l);
        if (r.caption)
            QCOMPARE(l->text(), QString::fromUtf8(r.caption));
        else
            QVERIFY(!l->text().trimmed().isEmpty());
        QCOMPARE(l->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(QFontInfo(l->font()).family(), fontfaces::drawnWith(QStringLiteral("MS Sans Serif")));
        QCOMPARE(l->font().pixelSize(), r.points == 10 ? 13 : 11);
        QCOMPARE(l->font().bold(), r.bold);
        QCOMPARE(l->palette().color(QPalette::WindowText), form()->palette().color(QPalette::WindowText));
        // A label's text needs no more room than its table gives it, but for the up to 3 % by which our
        // face runs wider than the old one.
        const int tableWidth = r.geometry.width() ? r.geometry.width() : expected.width();
        QVERIFY2(l->sizeHint().width() <= tableWidth * 103 / 100 + 1,
                 qPrintable(QString::number(l->sizeHint().width())));
    } else if (kind == "bevel") {
        auto* b = qobject_cast<QFrame*>(w);
        QVERIFY(b);
        QCOMPARE(b->frameShape(), QFrame::Panel);
        QCOMPARE(b->frameShadow(), QFrame::Raised);
    }
    QCOMPARE(w->focusPolicy(), Qt::NoFocus);
}

// Stored at 154 x 200, drawn stretched to 57 x 73 without keeping its proportions, inside the frame.
void TestAbout::pictureIsStretchedIntoItsFrame() {
    const QImage stored = TForm8::picture();
    QCOMPARE(stored.size(), QSize(154, 200));
    QLabel* image = form()->Image1;
    QVERIFY(image->hasScaledContents());
    QCOMPARE(image->pixmap().size(), QSize(154, 200));
    QVERIFY(form()->Bevel1->geometry().contains(image->geometry()));
    // The frame lies under the picture.
    const QObjectList children = form()->children();
    QVERIFY(children.indexOf(form()->Bevel1) < children.indexOf(image));
    const QImage drawn = image->grab().toImage();
    QCOMPARE(drawn.size(), QSize(57, 73));
    // The corners of the drawn box show the stored picture's corners.
    const QImage scaled = stored.scaled(57, 73, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (QPoint p : {QPoint(1, 1), QPoint(55, 71), QPoint(28, 36)}) {
        const QColor a = drawn.pixelColor(p), b = scaled.pixelColor(p);
        QVERIFY2(qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 60,
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }
}

// Modeless: the main window stays usable; choosing it again keeps the one window; closing only hides.
void TestAbout::shownModelessFromTheMenu() {
    chooseAuthor();
    QTRY_VERIFY(form()->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(fx.p->Form1->isEnabled());
    QVERIFY(!form()->isModal());
    fx.p->Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fx.p->Form1.get()));
    chooseAuthor();
    QVERIFY(form()->isVisible());
    QTRY_VERIFY(form()->isActiveWindow());
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == "Form8") ++shown;
    QCOMPARE(shown, 1);
    QPointer<TForm8> same = form();
    form()->close();
    QVERIFY(!form()->isVisible());
    QVERIFY(same);
    QVERIFY(fx.p->Form1->isVisible());
}

void TestAbout::resizingLeavesTheControls() {
    form()->show();
    QVERIFY(QTest::qWaitForWindowExposed(form()));
    QHash<QString, QRect> before;
    for (QWidget* w : form()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        before.insert(w->objectName(), w->geometry());
    form()->resize(600, 300);
    QTRY_COMPARE(form()->size(), QSize(600, 300));
    for (QWidget* w : form()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QCOMPARE(w->geometry(), before.value(w->objectName()));
    form()->resize(200, 60);
    QTRY_COMPARE(form()->size(), QSize(200, 60));
    for (QWidget* w : form()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QCOMPARE(w->geometry(), before.value(w->objectName()));
    form()->close();
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
