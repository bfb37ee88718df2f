#pragma once
// The faces the windows and printed forms name ("Arial", "MS Sans Serif", "Times New Roman"). Where the
// system has the face (Windows, as the office's computers are set up) the program draws with it; where it
// is missing, with its metric-compatible twin with Cyrillic, Liberation Sans for "Arial" and
// "MS Sans Serif", Liberation Serif for "Times New Roman", so that layouts hold with either.

#include <QString>
#include <QStringList>

namespace fontfaces {

// Safe to call any number of times, after the application object exists.
void installSubstitutions();
// The face the program draws `named` with once the substitutions are installed: `named` itself or its
// twin.
QString drawnWith(const QString& named);
// The named faces that neither the system has nor their twins stand in for, once the substitutions are
// installed: text in them would be drawn in some other face, wider or narrower than the layouts allow.
QStringList missingFaces();

} // namespace fontfaces
