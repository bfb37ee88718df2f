#pragma once
// Waiting on a network connection's socket (the database server's), as each system lets a program wait.

#include <QtGlobal>

namespace os {

// True once the socket has something to read (or has closed or failed, which a read then tells) within
// `ms` milliseconds; false when the time ran out first.
bool waitReadable(qintptr socket, int ms);

} // namespace os
