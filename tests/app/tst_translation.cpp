// Qt's own dialogs speak Russian once Qt's translation is installed, while the program's own boxes keep
// the platform's English captions and buttons.

#include "Application.h"
#include "FormStyle.h"
#include "MessageDialogs.h"
#include "QtTranslation.h"
#include "UiFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <functional>

class TestTranslation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void qtDialogsSpeakRussian_data();
    void qtDialogsSpeakRussian();
    void printerDialogSpeaksRussian();
    void programBoxesKeepTheirCaptions_data();
    void programBoxesKeepTheirCaptions();
};

void TestTranslation::initTestCase() {
    QVERIFY2(ui::installQtTranslation(), "Qt's Russian translation (qt6-translations-l10n) is not installed");
}

void TestTranslation::qtDialogsSpeakRussian_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("the folder label") << "lookInLabel"
                                      << "Перейти к:";
    QTest::newRow("the file name label") << "fileNameLabel"
                                         << "&Имя файла:";
    QTest::newRow("the type label") << "fileTypeLabel"
                                    << "Типы файлов:";
}

// The dialog the preview opens for "Открыть" and "Сохранить" (Qt's own, not the desktop's).
void TestTranslation::qtDialogsSpeakRussian() {
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFileDialog dialog(nullptr, QStringLiteral("Открыть"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    auto* shown = dialog.findChild<QLabel*>(label);
    QVERIFY(shown);
    QCOMPARE(shown->text(), text);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
}

// The dialog of "Настройка принтера" and of printing from the preview.
void TestTranslation::printerDialogSpeaksRussian() {
#ifdef Q_OS_WIN
    // Windows' print dialog is the system's own window, in the system's language, without Qt's widgets.
    QSKIP("the print dialog on Windows is the system's own");
#endif
    QPrinter printer;
    QPrintDialog dialog(&printer);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Печать"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
}

void TestTranslation::programBoxesKeepTheirCaptions_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("yes or no") << "askYesNo"
                               << "Information" << QStringList{"&Yes", "&No"};
    QTest::newRow("confirmation") << "confirm"
                                  << "Confirm" << QStringList{"OK", "Cancel"};
    QTest::newRow("error box") << "error"
                               << "Ведомир" << QStringList{"OK"};
    QTest::newRow("information box") << "information"
                                     << "Ведомир" << QStringList{"OK"};
}

void TestTranslation::programBoxesKeepTheirCaptions() {
    QFETCH(QString, which);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttons);
    Application application;
    application.setTitle(QStringLiteral("Ведомир"));
    QString seenCaption;
    QStringList seenButtons, faces;
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seenCaption = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            seenButtons << b->text();
        // The text and the buttons in the face of the program's windows, not Qt's default.
        for (QWidget* part : box->findChildren<QWidget*>())
            if (part->isVisible() && (qobject_cast<QLabel*>(part) || qobject_cast<QAbstractButton*>(part)) &&
                part->font() != ui::font(formstyle::mainFont))
                faces << part->objectName() + u' ' + part->font().toString();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    if (which == "askYesNo") ui::askYesNo(QStringLiteral("Подтвердите удаление записи"));
    if (which == "confirm") ui::confirm(QStringLiteral("Delete record?"));
    if (which == "error") Application::showError(QStringLiteral("Запись не сохранена"));
    if (which == "information") Application::showInformation(QStringLiteral("Отчёт напечатан уменьшенным"));
    QCOMPARE(seenCaption, caption);
    QVERIFY2(faces.isEmpty(), qPrintable(faces.join(u'\n')));
    seenButtons.sort();
    buttons.sort();
    QCOMPARE(seenButtons, buttons);
}

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
