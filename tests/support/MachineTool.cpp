#include "MachineTool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace machinetool {

#ifdef Q_OS_WIN
namespace {

// Wine's own call for the Linux name of a Windows one (absent on a real Windows).
using UnixName = char*(__cdecl*)(const wchar_t*);

UnixName unixName() {
    static const auto call = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    return call;
}

// A program of the machine: where Debian puts it.
QString machineProgram(const QString& program) {
    if (program.contains(u'/')) return program;
    for (const char* folder : {"/usr/bin/", "/bin/", "/usr/sbin/"})
        if (QFile::exists(QStringLiteral("Z:") + QLatin1String(folder) + program))
            return QLatin1String(folder) + program;
    return program;
}

} // namespace
#endif

QString toolPath(const QString& path) {
#ifdef Q_OS_WIN
    const UnixName call = unixName();
    if (!call) return path;
    const std::wstring native = QDir::toNativeSeparators(QDir().absoluteFilePath(path)).toStdWString();
    char* name = call(native.c_str());
    if (!name) return path;
    const QString unix = QFile::decodeName(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return unix;
#else
    return path;
#endif
}

Result run(const QString& program, const QStringList& args, int msecs) {
    Result r;
    QProcess p;
#ifdef Q_OS_WIN
    QTemporaryFile out;
    if (!out.open()) return r;
    out.close();
    p.setStandardOutputFile(out.fileName());
    p.start(machineProgram(program), args);
#else
    p.start(program, args);
#endif
    r.finished = p.waitForFinished(msecs) && p.exitStatus() == QProcess::NormalExit;
    r.exitCode = r.finished ? p.exitCode() : -1;
#ifdef Q_OS_WIN
    if (out.open()) r.output = out.readAll();
#else
    r.output = p.readAllStandardOutput();
#endif
    return r;
}

QString pdfText(const QString& pdf, const QStringList& options) {
    const Result r =
        run(QStringLiteral("pdftotext"), options + QStringList{toolPath(pdf), QStringLiteral("-")});
    return r.finished && r.exitCode == 0 ? QString::fromUtf8(r.output) : QString();
}

} // namespace machinetool
