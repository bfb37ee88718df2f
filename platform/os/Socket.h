#pragma once
// Waiting on a network connection's socket (the database server's), as each system lets a program wait.

#include <QtGlobal>

namespace os {

// True once the socket has something to read (or has closed or failed, which a read then tells) within
// `ms` milliseconds (-1: without end); false when the time ran out first or there is no socket (< 0).
bool waitReadable(qintptr socket, int ms);
// The same for room to write, as a connection being made asks for.
bool waitWritable(qintptr socket, int ms);

} // namespace os
