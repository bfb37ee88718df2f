#include "Socket.h"

#include <poll.h>

namespace os {

namespace {
bool waitFor(qintptr socket, short events, int ms) {
    if (socket < 0) return false; // no socket: libpq has none open, nothing to wait for
    pollfd watched{int(socket), events, 0};
    return ::poll(&watched, 1, ms) != 0;
}
} // namespace

bool waitReadable(qintptr socket, int ms) {
    return waitFor(socket, POLLIN, ms);
}

bool waitWritable(qintptr socket, int ms) {
    return waitFor(socket, POLLOUT, ms);
}

} // namespace os
