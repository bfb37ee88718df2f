#include "XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

XSession::~XSession() {
    for (QProcess* p : {&wm_, &xvfb_}) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        if (!p->waitForFinished(5000)) p->kill();
        p->waitForFinished(2000);
    }
}

QString XSession::run(const QString& program, const QStringList& args, bool* ok) const {
    QProcess p;
    p.start(program, args);
    const bool done = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = done;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString XSession::start(QSize screen) {
    for (const char* tool :
         {"/usr/bin/Xvfb", "/usr/bin/openbox", "/usr/bin/xprop", "/usr/bin/xwininfo", "/usr/bin/xdotool"})
        if (!QFile::exists(QString::fromLatin1(tool)))
            return QStringLiteral("%1 is missing (scripts/install-packages installs it)")
                .arg(QString::fromLatin1(tool));
    // A display number nobody holds: Xvfb refuses one in use, and the next is tried.
    const int first = 200 + int(QCoreApplication::applicationPid() % 400);
    QString display;
    for (int n = first; n < first + 40 && display.isEmpty(); ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) continue;
        xvfb_.start(QStringLiteral("/usr/bin/Xvfb"),
                    {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb_.waitForStarted(5000)) return QStringLiteral("Xvfb did not start");
        for (int i = 0; i < 100 && xvfb_.state() == QProcess::Running; ++i) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                display = QStringLiteral(":%1").arg(n);
                break;
            }
            QThread::msleep(50);
        }
        if (display.isEmpty() && xvfb_.state() == QProcess::Running) {
            xvfb_.kill();
            xvfb_.waitForFinished(2000);
        }
    }
    if (display.isEmpty()) return QStringLiteral("no free X display");
    qputenv("DISPLAY", display.toLatin1());
    wm_.start(QStringLiteral("/usr/bin/openbox"), {QStringLiteral("--sm-disable")});
    if (!wm_.waitForStarted(5000)) return QStringLiteral("openbox did not start");
    for (int i = 0; i < 200; ++i) {
        if (rootProperty("_NET_SUPPORTING_WM_CHECK").contains(QStringLiteral("window id"))) return {};
        if (wm_.state() != QProcess::Running)
            return QStringLiteral("openbox ended: ") + QString::fromUtf8(wm_.readAll());
        QThread::msleep(50);
    }
    return QStringLiteral("openbox does not manage the display");
}

QString XSession::rootProperty(const char* name) const {
    return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(name)});
}

namespace {

QList<quint64> windowIds(const QString& said) {
    QList<quint64> ids;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto m = id.globalMatch(said); m.hasNext();)
        ids << m.next().captured().toULongLong(nullptr, 16);
    return ids;
}

} // namespace

QList<quint64> XSession::stacking() const {
    return windowIds(rootProperty("_NET_CLIENT_LIST_STACKING").section(u'#', 1));
}

quint64 XSession::active() const {
    return windowIds(rootProperty("_NET_ACTIVE_WINDOW").section(u'#', 1)).value(0);
}

QStringList XSession::state(quint64 window) const {
    const QString said = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                       QStringLiteral("_NET_WM_STATE")});
    const QString atoms = said.section(u'=', 1).trimmed();
    QStringList out;
    for (const QString& a : atoms.split(u',', Qt::SkipEmptyParts))
        out << a.trimmed();
    return out;
}

QString XSession::name(quint64 window) const {
    const QString said = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                       QStringLiteral("_NET_WM_NAME")});
    const qsizetype from = said.indexOf(u'"'), to = said.lastIndexOf(u'"');
    return from >= 0 && to > from ? said.mid(from + 1, to - from - 1) : QString();
}

QRect XSession::frameOnScreen(quint64 window) const {
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    const auto number = [&](const char* label) {
        static QHash<QString, QRegularExpression> cache;
        const QString key = QString::fromLatin1(label);
        if (!cache.contains(key))
            cache.insert(
                key, QRegularExpression(QRegularExpression::escape(key) + QStringLiteral(":\\s+(-?\\d+)")));
        return cache[key].match(info).captured(1).toInt();
    };
    const QRect client(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                       number("Height"));
    const QString extents = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                          QStringLiteral("_NET_FRAME_EXTENTS")});
    const QStringList e = extents.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    if (e.size() != 4) return client;
    return client.adjusted(-e[0].trimmed().toInt(), -e[2].trimmed().toInt(), e[1].trimmed().toInt(),
                           e[3].trimmed().toInt());
}

bool XSession::activate(quint64 window) const {
    bool ok = false;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)}, &ok);
    return ok;
}

bool XSession::key(const QString& keys) const {
    bool ok = false;
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}, &ok);
    return ok;
}

bool XSession::click(QPoint at) const {
    bool ok = false;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
         QStringLiteral("click"), QStringLiteral("1")},
        &ok);
    return ok;
}
