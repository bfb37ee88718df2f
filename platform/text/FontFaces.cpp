#include "FontFaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace fontfaces {

namespace {

struct Twin {
    const char* named;
    const char* twin;
};
constexpr Twin twins[] = {{"Arial", "Liberation Sans"},
                          {"MS Sans Serif", "Liberation Sans"},
                          {"Times New Roman", "Liberation Serif"}};

QString twinOf(const QString& named) {
    for (const Twin& t : twins)
        if (named.compare(QLatin1String(t.named), Qt::CaseInsensitive) == 0) return QLatin1String(t.twin);
    return {};
}

// Qt draws with a named face whenever the system has it, and turns to its substitutes only when it has not.
bool ownFaceInstalled(const QString& named) {
    return QFontDatabase::hasFamily(named);
}

// The installer puts the twins beside the program, in "fonts", for the computers that lack a face: they
// are the program's own, not the system's.
void loadTwinsShipped() {
    const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& file : shipped.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(shipped.filePath(file));
}

} // namespace

void installSubstitutions() {
    static const bool done = [] {
        bool shippedLoaded = false;
        for (const Twin& t : twins) {
            const QString named = QLatin1String(t.named), twin = QLatin1String(t.twin);
            if (ownFaceInstalled(named)) continue;
            if (!shippedLoaded && !QFontDatabase::hasFamily(twin)) {
                loadTwinsShipped();
                shippedLoaded = true;
            }
            QFont::insertSubstitution(named, twin);
        }
        return true;
    }();
    (void)done;
}

QString drawnWith(const QString& named) {
    const QString twin = twinOf(named);
    return twin.isEmpty() || ownFaceInstalled(named) ? named : twin;
}

QStringList missingFaces() {
    QStringList missing;
    for (const Twin& t : twins)
        if (!QFontDatabase::hasFamily(drawnWith(QLatin1String(t.named)))) missing << QLatin1String(t.named);
    return missing;
}

} // namespace fontfaces
