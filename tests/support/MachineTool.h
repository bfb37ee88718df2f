#pragma once
// The machine's own programs the tests read their results with (pdftotext, pdffonts, pdftoppm). The
// Windows build's tests run under wine, where such a program is a Linux one: wine hands it files but not
// pipes, and it knows the files by their Linux names. So its output goes through a file, and every file
// named on its command line goes through toolPath().

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace machinetool {

struct Result {
    bool finished = false; // ran and ended by itself within the time given
    int exitCode = -1;
    QByteArray output; // standard output
};

Result run(const QString& program, const QStringList& args, int msecs = 30000);
// Whether the machine has the program (asked for its version, as poppler's tools answer -v): on Windows
// it is a Linux program, not on the Windows search path.
bool installed(const QString& program);
// A file's name as the machine's programs know it (on Linux the name itself).
QString toolPath(const QString& path);
// The text of a PDF as pdftotext gives it (with its options, such as -layout or -bbox); empty when it
// cannot be read.
QString pdfText(const QString& pdf, const QStringList& options = {});

} // namespace machinetool
