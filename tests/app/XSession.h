#pragma once
// An X display of the test's own with a real window manager on it: Xvfb with one screen of the size
// asked for and openbox, started on a free display number and stopped when the object goes, with this
// process's DISPLAY pointed at it (before the application object exists). What the window manager
// made of the windows is read from the X server with xprop and xwininfo, and real input is sent with
// xdotool, as the clerk's keyboard and mouse would.

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

class XSession {
public:
    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Empty on success, else why not.
    QString start(QSize screen);

    // The client windows from the bottom of the stack to its top, as the window manager keeps them.
    QList<quint64> stacking() const;
    quint64 active() const;
    // The atoms of the window's _NET_WM_STATE, as names (_NET_WM_STATE_MAXIMIZED_VERT ...).
    QStringList state(quint64 window) const;
    QString name(quint64 window) const; // _NET_WM_NAME
    // The window with the frame the window manager drew around it, on the screen.
    QRect frameOnScreen(quint64 window) const;
    // Activates the window through the window manager, as a click on its title bar or Alt+Tab does.
    bool activate(quint64 window) const;
    // Real input: a key (xdotool's names: "Tab", "7") to the window that has the keyboard, a click at a
    // point of the screen.
    bool key(const QString& keys) const;
    bool click(QPoint onScreen) const;

private:
    QString run(const QString& program, const QStringList& args, bool* ok = nullptr) const;
    QString rootProperty(const char* name) const;

    QProcess xvfb_, wm_;
};
