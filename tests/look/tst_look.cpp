// How the windows look, read from what they paint: the colours of enabled and disabled controls and of a
// window behind a modal one, the lookup boxes' field colour, framed speed buttons, the decree table
// window's titles, every caption within its box, the rows of a drop-down list, the size of the pages and
// the group boxes' captions on the page's own colour.

#include "DemoData.h"
#include "NumberTransfer.h"
#include "Program.h"
#include "RecordGrid.h"
#include "TOutgoingPage.h"
#include "UiFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Pixels of `image` within `tolerance` of `colour` in every channel.
int pixelsNear(const QImage& image, const QColor& colour, int tolerance = 40) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The channels are compared one by one, so a tolerance of 0 counts exact matches only,
            // while a larger one also takes in the blended edges of letters.
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

QImage picture(QWidget* w) {
    // `grab()` renders the widget itself, so windows lying over it do not matter. The fixed format
    // lets two pictures be compared pixel by pixel.
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The text of a caption that does not fit the box it is drawn in, with both widths; empty when it fits.
QString cutCaption(QWidget* w) {
    const QFontMetrics fm(w->font());
    QString text;
    int room = 0;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A wrapped label breaks its text over several lines, so the width of the whole text on
        // one line says nothing about its fit.
        if (label->inherits("DBText") || label->wordWrap() || label->text().isEmpty()) return {};
        text = label->text();
        room = label->contentsRect().width() - 2 * label->margin();
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        if (button->text().isEmpty()) return {};
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        text = button->text();
        // The style tells how much of the button is left for its contents once the frame is taken
        // off. An icon then takes its own width and a gap of 4 pixels from that room.
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        if (!button->icon().isNull()) room -= button->iconSize().width() + 4;
    } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return {};
        text = tool->text();
        room = tool->width() - 6;
        if (!tool->icon().isNull()) room -= tool->iconSize().width() + 4;
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty()) return {};
        text = box->title();
        room = box->width() - 16;
    } else {
        return {};
    }
    // The ampersand marks the shortcut letter and is not drawn, so it must not count towards the
    // width.
    text.remove(QLatin1Char('&'));
    const int needed = fm.horizontalAdvance(text);
    // Both directions count: a text 90 pixels wide in a room of 80 is reported, and so is a narrow
    // one whose font is taller than the control.
    if (needed <= room && fm.height() <= w->height()) return {};
    return QStringLiteral("%1 «%2»: %3 of %4 px").arg(w->objectName(), text).arg(needed).arg(room);
}

} // namespace

// The tests share one program, started in `initTestCase` over the demonstration folder, so what a
// test opens or switches on it also puts back. This is mostly done before the final checks,
// because a failing check returns from the test at once and would leave the changed state to the
// next row. The checks read pictures of the widgets, or their geometry, in place of style
// settings.
class TestLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void disabledCaptionIsGreyed_data();
    void disabledCaptionIsGreyed();
    void windowBehindModalKeepsItsLook_data();
    void windowBehindModalKeepsItsLook();
    void lookupBoxInPageColour_data();
    void lookupBoxInPageColour();
    void speedButtonIsFramed_data();
    void speedButtonIsFramed();
    void tableTitlesStartLeft_data();
    void tableTitlesStartLeft();
    void captionsFit_data();
    void captionsFit();
    void dropDownRows_data();
    void dropDownRows();
    void pageClientArea_data();
    void pageClientArea();
    void groupBoxCaptionOnThePage_data();
    void groupBoxCaptionOnThePage();

private:
    QWidget* control(const QString& name) const;
    // Members are destroyed in reverse order, so the folder must stay declared before the program
    // that has it open.
    QTemporaryDir base_;
    std::unique_ptr<Program> p_;
};

void TestLook::initTestCase() {
    // The date is given, not taken from the clock, so the call is the same on whatever day the
    // tests run.
    demodata::fill(base_.path(), QDate(2026, 12, 22));
    p_ = program::create(base_.path());
    p_->Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(p_->Form1.get()));
}

void TestLook::cleanupTestCase() {
    p_.reset();
}

QWidget* TestLook::control(const QString& name) const {
    // The search goes through Form1 at any depth, but not through the other windows, and gives
    // null for an unknown name.
    return p_->Form1->findChild<QWidget*>(name);
}

void TestLook::disabledCaptionIsGreyed_data() {
    QTest::addColumn<QString>("offered"); // the journal whose "№ исх." was clicked
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("decree: its V") << "decree"
                                   << "SpeedButton16" << true;
    QTest::newRow("decree: the letters' V") << "decree"
                                            << "SpeedButton15" << false;
    QTest::newRow("letters: its V") << "letters"
                                    << "SpeedButton15" << true;
    QTest::newRow("letters: the decree's V") << "letters"
                                             << "SpeedButton16" << false;
}

void TestLook::disabledCaptionIsGreyed() {
    QFETCH(QString, offered);
    QFETCH(QString, button);
    QFETCH(bool, enabled);
    NumberTransfer& transfer = *p_->Form1->OutgoingTransfer;
    // The conditional is used for its effect: one of the two clicks is made, and it decides which
    // V button is enabled.
    offered == QLatin1String("decree") ? transfer.DBEdit21Click() : transfer.DBEdit22Click();
    QWidget* v = control(button);
    QCOMPARE(v->isEnabled(), enabled);
    // With a tolerance of 60 a pixel counts as red when its red is at least 195 and its green and
    // blue are at most 60. A greyed caption must leave none of these, an enabled one at least
    // five.
    const int red = pixelsNear(picture(v), QColor(0xFF, 0x00, 0x00), 60);
    transfer.PageControl1Exit();
    p_->Form1->TabSheet3->showPage();
    if (enabled)
        QVERIFY2(red > 4, qPrintable(QString::number(red)));
    else
        QCOMPARE(red, 0);
}

void TestLook::windowBehindModalKeepsItsLook_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"DBEdit1", "DBRichEdit1", "DBLookupComboBox2", "DBComboBox1", "Label30",
                             "BitBtn37", "DateTimePicker1"})
        QTest::newRow(name) << name;
}

void TestLook::windowBehindModalKeepsItsLook() {
    QFETCH(QString, name);
    p_->Form1->TabSheet3->showPage();
    p_->Form1->PageControl1->setFocus(); // no control shows the focus
    QWidget* w = control(name);
    QVERIFY(w);
    const QImage before = picture(w);
    QImage behind;
    bool blocked = false;
    // The handler has to be set before `showModal`, since it takes the picture while the dialog is
    // up and then hides it.
    onNextModal([&](QWidget* modal) {
        behind = picture(w);
        blocked = !takesClicks(p_->Form1.get());
        modal->hide();
    });
    Application::showModal(p_->Form3.get());
    // Equal pictures would prove nothing if the dialog had not really barred the main window from
    // clicks, so that is checked first.
    QVERIFY(blocked);
    QCOMPARE(behind, before);
}

void TestLook::lookupBoxInPageColour_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("decree type") << "TabSheet3"
                                 << "DBLookupComboBox1" << QColor(0xE8, 0xF3, 0xFF);
    QTest::newRow("decree curator") << "TabSheet3"
                                    << "DBLookupComboBox6" << QColor(0xE8, 0xF3, 0xFF);
    QTest::newRow("letters executor") << "TabSheet2"
                                      << "DBLookupComboBox3" << QColor(0xFF, 0xFF, 0xD5);
    QTest::newRow("outgoing organisation") << "TabSheet1"
                                           << "DBLookupComboBox5" << QColor(0xD3, 0xEA, 0xEB);
}

void TestLook::lookupBoxInPageColour() {
    QFETCH(QString, sheet);
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    qobject_cast<TabSheet*>(control(sheet))->showPage();
    auto* box = qobject_cast<QComboBox*>(control(name));
    QVERIFY(box);
    QStyleOptionComboBox option;
    option.initFrom(box);
    // The style gives the part of the box that holds the text, without the arrow button, and the
    // picture is cut to it.
    const QRect field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const QImage image = picture(box).copy(field);
    // Most of the field is the page colour itself; the text covers the rest.
    const int exact = pixelsNear(image, colour, 0);
    // More than half must match exactly: a field of 100 by 16 has 1600 pixels and needs at least
    // 801.
    QVERIFY2(exact * 2 > image.width() * image.height(),
             qPrintable(QStringLiteral("%1 of %2").arg(exact).arg(image.width() * image.height())));
}

void TestLook::speedButtonIsFramed_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"SpeedButton12", "SpeedButton13", "SpeedButton11", "SpeedButton16"})
        QTest::newRow(name) << name;
}

void TestLook::speedButtonIsFramed() {
    QFETCH(QString, name);
    p_->Form1->OutgoingTransfer->DBEdit21Click(); // the outgoing page, with the transfer box shown
    QWidget* b = control(name);
    QVERIFY(b && b->isVisible());
    const QImage image = picture(b);
    p_->Form1->OutgoingTransfer->PageControl1Exit();
    // The outline one pixel in: a frame draws it; a flat button leaves the background there.
    const QColor background = b->palette().color(QPalette::Window);
    int framed = 0, all = 0;
    // The top and bottom rows are sampled without their corners. A button 24 pixels wide gives 22
    // points in each row, 44 together, and more than eight tenths of them, at least 36, must
    // differ from the background.
    for (int x = 1; x < image.width() - 1; ++x)
        for (int y : {0, image.height() - 1}) {
            ++all;
            framed += image.pixelColor(x, y) != background;
        }
    QVERIFY2(framed * 10 > all * 8, qPrintable(QStringLiteral("%1 of %2").arg(framed).arg(all)));
}

void TestLook::tableTitlesStartLeft_data() {
    QTest::addColumn<int>("column");
    QTest::newRow("№") << 0;
    QTest::newRow("Дата") << 1;
    QTest::newRow("Тип документа") << 4;
    QTest::newRow("Срок исполнения") << 7;
    QTest::newRow("Пункты") << 13;
}

void TestLook::tableTitlesStartLeft() {
    QFETCH(int, column);
    Application::showModeless(p_->Form27.get());
    QVERIFY(QTest::qWaitForWindowExposed(p_->Form27.get()));
    QHeaderView* header = p_->Form27->DBGrid1->view()->horizontalHeader();
    // The last titles lie beyond the window's width.
    p_->Form27->DBGrid1->view()->scrollTo(header->model()->index(0, column));
    const int width = header->sectionSize(column);
    auto title = [&](int w) {
        header->resizeSection(column, w);
        // The header has to take in the new width before it is painted, and the section's position
        // is read only after that.
        QCoreApplication::processEvents();
        return picture(header).copy(header->sectionViewportPosition(column), 0, w, header->height());
    };
    const QImage inColumn = title(width);
    const QImage wide = title(300);
    header->resizeSection(column, width);
    p_->Form27->hide();
    // Left-aligned, a title starts the same way whatever its column's width, and a column too narrow
    // for it cuts it on the right only. The right edge holds the column separator.
    const QRect start(0, 0, width - 4, header->height());
    QCOMPARE(inColumn.copy(start), wide.copy(start));
    int first = -1; // the first column of dark text lies just inside the left edge
    // Two rows at the top and bottom are left out, so that lines along the header's edges are not
    // taken for text. `first` stays -1 when nothing dark is found, and the check then fails.
    for (int x = 0; x < inColumn.width() && first < 0; ++x)
        for (int y = 2; y < inColumn.height() - 2; ++y)
            if (inColumn.pixelColor(x, y).lightness() < 100) {
                first = x;
                break;
            }
    QVERIFY2(first >= 0 && first <= 6, qPrintable(QString::number(first)));
}

void TestLook::captionsFit_data() {
    QTest::addColumn<QString>("window");
    for (const char* name : {"Form1", "Form3", "Form4", "Form8", "Form10", "Form15", "Form16", "Form17",
                             "Form18", "Form6", "Form26", "Form27"})
        QTest::newRow(name) << name;
}

void TestLook::captionsFit() {
    QFETCH(QString, window);
    QWidget* w = nullptr;
    // The list of top-level widgets includes hidden ones, so a window can be found before it is
    // first shown.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == window) w = top;
    QVERIFY(w);
    const bool shown = w->isVisible();
    w->show(); // the controls that lay themselves out do so when first shown
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QStringList cut;
    // `isVisibleTo` leaves out the controls that stay hidden even while their window is up.
    // Misfits are collected, so one failure names them together.
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c->isVisibleTo(w))
            if (const QString why = cutCaption(c); !why.isEmpty()) cut << why;
    // A window that was already up, such as the main one, stays up for the tests that follow.
    if (!shown) w->hide();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestLook::dropDownRows_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("name");
    QTest::newRow("decree, first") << "Form6"
                                   << "DBLookupComboBox1";
    QTest::newRow("decree, third") << "Form6"
                                   << "DBLookupComboBox3";
    QTest::newRow("letters, second") << "Form26"
                                     << "DBLookupComboBox2";
}

void TestLook::dropDownRows() {
    QFETCH(QString, dialog);
    QFETCH(QString, name);
    // The two forms have different types, and the cast gives both branches the common `QWidget*`.
    QWidget* d = dialog == QLatin1String("Form6") ? static_cast<QWidget*>(p_->Form6.get()) : p_->Form26.get();
    Application::showModeless(d);
    QVERIFY(QTest::qWaitForWindowExposed(d));
    auto* box = d->findChild<QComboBox*>(name);
    QVERIFY(box);
    box->showPopup();
    // With seven entries or fewer, the count below could not show that the list stops at seven
    // rows.
    QVERIFY(box->count() > 7); // the demonstration folder has more executors than rows
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    int rows = 0;
    for (int i = 0; i < box->count(); ++i) {
        const QRect r = list->visualRect(box->model()->index(i, 0));
        // Only rows wholly inside the view count. With rows of 16 pixels and a view of 112, the
        // seventh ends at 111 and counts, while the eighth starts at 112 and does not.
        rows += r.top() >= 0 && r.bottom() < list->viewport()->height();
    }
    box->hidePopup();
    d->hide();
    QCOMPARE(rows, 7);
}

void TestLook::pageClientArea_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("toolBar");
    QTest::newRow("decree") << "TabSheet3"
                            << "ToolBar4";
    QTest::newRow("letters") << "TabSheet2"
                             << "ToolBar2";
    // This row has no tool bar to measure; the empty name makes the test skip that check.
    QTest::newRow("outgoing") << "TabSheet1" << QString();
}

void TestLook::pageClientArea() {
    QFETCH(QString, sheet);
    QFETCH(QString, toolBar);
    auto* page = qobject_cast<TabSheet*>(control(sheet));
    page->showPage();
    QCOMPARE(page->size(), QSize(784, 378));
    // A grabbed picture is measured in device pixels, so this also requires a scale of one.
    QCOMPARE(picture(page).size(), QSize(784, 378));
    // The bar fills the foot of the page over its whole width: 350 + 28 = 378.
    if (!toolBar.isEmpty()) QCOMPARE(control(toolBar)->geometry(), QRect(0, 350, 784, 28));
}

void TestLook::groupBoxCaptionOnThePage_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("box");
    QTest::newRow("decree Поиск") << "TabSheet3"
                                  << "GroupBox3";
    QTest::newRow("decree Соисполнители") << "TabSheet3"
                                          << "GroupBox4";
    QTest::newRow("letters Поиск") << "TabSheet2"
                                   << "GroupBox1";
    QTest::newRow("letters Соисполнители") << "TabSheet2"
                                           << "GroupBox5";
    QTest::newRow("outgoing Занести № в журнал") << "TabSheet1"
                                                 << "GroupBox2";
}

void TestLook::groupBoxCaptionOnThePage() {
    QFETCH(QString, sheet);
    QFETCH(QString, box);
    qobject_cast<TabSheet*>(control(sheet))->showPage();
    // The transfer box is brought up by this click, as in the speed button test, and is put away
    // once the picture is taken.
    if (box == QLatin1String("GroupBox2")) p_->Form1->OutgoingTransfer->DBEdit21Click();
    QWidget* group = control(box);
    QVERIFY(group->isVisible());
    // The window as it shows: a page alone would be grabbed on its own background, not the tab control's.
    const QImage image = picture(p_->Form1.get());
    if (box == QLatin1String("GroupBox2")) p_->Form1->OutgoingTransfer->PageControl1Exit();
    // The picture is of the whole window, so the box's corner is converted to the window's
    // coordinates.
    const QRect frame(group->mapTo(p_->Form1.get(), QPoint(0, 0)), group->size());
    // The reference pixel is 3 to the left of the box in the same row, so a background that
    // changes from top to bottom still compares equal.
    auto beside = [&](int y) { return image.pixel(frame.left() - 3, y); };
    // The caption stands on the page: the box's top rows, above the frame line and the letters, are the
    // page as it is beside the box.
    QStringList other;
    for (int y = frame.top(); y < frame.top() + 2; ++y)
        for (int x = frame.left(); x <= frame.right(); ++x)
            if (image.pixel(x, y) != beside(y))
                other << QStringLiteral("%1,%2: %3 beside %4")
                             .arg(x - frame.left())
                             .arg(y - frame.top())
                             .arg(QColor(image.pixel(x, y)).name(), QColor(beside(y)).name());
    QVERIFY2(other.isEmpty(), qPrintable(other.mid(0, 4).join(QStringLiteral("; "))));
    // Every group box of the program alike: the frame's top line runs through the middle of the caption.
    const int middle = frame.top() + QFontMetrics(group->font()).height() / 2;
    QVERIFY2(image.pixel(frame.right() - 3, middle) != beside(middle),
             qPrintable(QStringLiteral("no frame line %1 px down").arg(middle - frame.top())));
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
