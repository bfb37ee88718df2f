#include "Program.h"

#include "DbError.h"
#include "Fonts.h"
#include "Log.h"
#include "ServerConf.h"
#include "Wiring.h"

#include <QApplication>
#include <QDir>

Program::~Program() = default;

namespace program {

std::unique_ptr<Program> create(const QString& folder) {
    auto p = std::make_unique<Program>();
    p->application = std::make_unique<Application>();
    p->application->setTitle(title);
    ui::installFontSubstitutions();
    p->Form1 = std::make_unique<TForm1>();
    p->Form3 = std::make_unique<TForm3>(p->Form1.get());
    p->Form4 = std::make_unique<TForm4>(p->Form1.get());
    p->DM = std::make_unique<TDM>(folder);
    // Written into the folder's register of copies once the base is open (a start-up refused changes
    // nothing in the folder), so that the base tool names this copy to whoever waits for it.
    p->presence = std::make_unique<copiesatwork::Announced>(folder, QStringLiteral("vedomir"));
    // The main window's data-aware controls are bound as soon as the data module exists.
    p->Form1->bindData(*p->DM);
    p->Form3->bindData(*p->DM);
    p->Form4->bindData(*p->DM);
    p->QR2 = std::make_unique<TQR2>(*p->DM);
    p->Form8 = std::make_unique<TForm8>();
    p->Form10 = std::make_unique<TForm10>(*p->DM);
    p->QR4 = std::make_unique<TQR4>(*p->DM);
    p->QR5 = std::make_unique<TQR5>(*p->DM);
    p->QR6 = std::make_unique<TQR6>(*p->DM);
    p->QR7 = std::make_unique<TQR7>(*p->DM);
    p->Form15 = std::make_unique<TForm15>(*p->DM);
    p->Form16 = std::make_unique<TForm16>(*p->DM, p->QR10, p->QR11);
    p->Form17 = std::make_unique<TForm17>(*p->DM, p->QR13, p->QR14);
    p->Form18 = std::make_unique<TForm18>(*p->DM, p->QR15, p->QR16);
    p->QR10 = std::make_unique<TQR10>(*p->DM);
    p->QR11 = std::make_unique<TQR11>(*p->DM);
    p->QR12 = std::make_unique<TQR12>(*p->DM);
    p->QR13 = std::make_unique<TQR13>(*p->DM);
    p->QR15 = std::make_unique<TQR15>(*p->DM);
    p->QR14 = std::make_unique<TQR14>(*p->DM);
    p->QR16 = std::make_unique<TQR16>(*p->DM);
    p->Form6 = std::make_unique<TForm6>(*p->DM);
    p->Form26 = std::make_unique<TForm26>(*p->DM);
    p->Form27 = std::make_unique<TForm27>(*p->DM);
    wire(*p);
    return p;
}

namespace {

// The folder, and the server its server.conf names (a string that never holds a password).
QString place(const QString& folder) {
    const QString shown = QDir::toNativeSeparators(folder);
    try {
        if (const auto conf = pg::readServerConf(folder)) return shown + QStringLiteral(", сервер ") + *conf;
    } catch (const DbError&) {
        // The start-up tells what is wrong with the file.
    }
    return shown;
}

} // namespace

int run(const QString& folder) {
    applog::setPlace(place(folder));
    std::unique_ptr<Program> p;
    try {
        p = create(folder);
    } catch (const std::exception& e) {
        p.reset();
        return Application::showStartupError(e);
    }
    // Closing the main window ends the program, whatever other window is still open.
    QObject::connect(p->Form1.get(), &TForm1::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    p->Form1->show();
    return QApplication::exec();
}

} // namespace program
