#pragma once
// The log an administrator reads: one line per event (when, which user on which computer, which folder or
// server, what), appended to $XDG_STATE_HOME/vedomir/vedomir.log (~/.local/state/vedomir/ when the
// variable is not set) and written to standard error. The file is kept under a bounded size: when it
// reaches logLimit, it becomes vedomir.log.1 (the one before is dropped) and a new file begins. A
// password never reaches it: a connection string's password, should one ever appear in a text, is
// replaced before the line is written.

#include <QString>

namespace applog {

inline constexpr qint64 logLimit = 1024 * 1024;

// The folder or server this process works on, named in every later line.
void setPlace(const QString& place);
// Whether lines go to standard error too (they do unless a tool already prints what it logs there).
void setEcho(bool echo);
void write(const QString& text);
// The log file of this user.
QString path();

} // namespace applog
