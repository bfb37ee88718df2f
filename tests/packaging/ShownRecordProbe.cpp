// Loaded into the installed program by the package tests (LD_PRELOAD on Linux; on Windows, which has no such
// thing, as the Qt generic plugin that QT_QPA_GENERIC_PLUGINS names), so that the real executable from the
// package runs unchanged: once the main window is active and its journals have moved to their last record,
// prints the number and date that the decree page shows and the desktop entry the program names itself by,
// one line, and closes the main window, which ends the program. It only reads the windows.

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

QWidget* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form1") && w->isVisible() && w->isActiveWindow()) return w;
    return nullptr;
}

void watchTheMainWindow() {
    auto* timer = new QTimer(QCoreApplication::instance());
    // The journals move when the focus first enters the tab control, just after the window becomes
    // active: the page is read on the tick after the one that saw it active.
    auto* activeTicks = new int(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, activeTicks] {
        QWidget* form = mainWindow();
        if (!form || ++*activeTicks < 2) return;
        QWidget* page = form->findChild<QWidget*>(QStringLiteral("TabSheet3"));
        auto* number = page ? page->findChild<QLineEdit*>(QStringLiteral("DBEdit1")) : nullptr;
        auto* date = page ? page->findChild<QLineEdit*>(QStringLiteral("DBEdit2")) : nullptr;
        std::printf("%s %s %s\n", number ? qPrintable(number->text()) : "(no DBEdit1)",
                    date ? qPrintable(date->text()) : "(no DBEdit2)",
                    qPrintable(QGuiApplication::desktopFileName()));
        std::fflush(stdout);
        timer->stop();
        delete activeTicks;
        form->close();
    });
    timer->start(100);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchTheMainWindow)

#ifdef Q_OS_WIN
#include <QGenericPlugin>

// Qt loads the library for its plugin, and loading it runs the start-up function above.
class ShownRecordProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ShownRecordProbe.json")

public:
    QObject* create(const QString&, const QString&) override { return new QObject; }
};

#include "ShownRecordProbe.moc"
#endif
