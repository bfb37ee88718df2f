#include "MachineTool.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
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
#ifdef Q_OS_WIN
    // Wine starts a Linux program with files for its standard handles but hands back no process to wait
    // for: a shell runs it and writes its exit code into a file once it has ended.
    QTemporaryDir work;
    if (!work.isValid()) return r;
    const QString out = work.filePath(QStringLiteral("out")), done = work.filePath(QStringLiteral("done"));
    QFile script(work.filePath(QStringLiteral("run.sh")));
    if (!script.open(QIODevice::WriteOnly)) return r;
    script.write(
        QStringLiteral("\"$@\" >'%1' 2>/dev/null </dev/null; echo $? >'%2.part'; mv '%2.part' '%2'\n")
            .arg(toolPath(out), toolPath(done))
            .toUtf8());
    script.close();
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"),
                                 QStringList{toolPath(script.fileName()), machineProgram(program)} + args))
        return r;
    const QDeadlineTimer deadline(msecs);
    while (!QFile::exists(done) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile code(done), output(out);
    if (!code.open(QIODevice::ReadOnly)) return r;
    r.finished = true;
    r.exitCode = code.readAll().trimmed().toInt();
    if (output.open(QIODevice::ReadOnly)) r.output = output.readAll();
#else
    QProcess p;
    p.start(program, args);
    r.finished = p.waitForFinished(msecs) && p.exitStatus() == QProcess::NormalExit;
    r.exitCode = r.finished ? p.exitCode() : -1;
    r.output = p.readAllStandardOutput();
#endif
    return r;
}

bool installed(const QString& program) {
    return run(program, {QStringLiteral("-v")}).finished;
}

QString pdfText(const QString& pdf, const QStringList& options) {
    const Result r =
        run(QStringLiteral("pdftotext"), options + QStringList{toolPath(pdf), QStringLiteral("-")});
    return r.finished && r.exitCode == 0 ? QString::fromUtf8(r.output) : QString();
}

} // namespace machinetool
