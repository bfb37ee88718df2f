#include "Socket.h"

#include <winsock2.h>

namespace os {

namespace {
bool waitFor(qintptr socket, short events, int ms) {
    if (socket < 0) return false; // no socket: libpq has none open, nothing to wait for
    WSAPOLLFD watched{SOCKET(socket), events, 0};
    return ::WSAPoll(&watched, 1, ms) != 0;
}
} // namespace

bool waitReadable(qintptr socket, int ms) {
    return waitFor(socket, POLLRDNORM, ms);
}

bool waitWritable(qintptr socket, int ms) {
    return waitFor(socket, POLLWRNORM, ms);
}

} // namespace os
