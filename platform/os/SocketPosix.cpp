#include "Socket.h"

#include <poll.h>

namespace os {

bool waitReadable(qintptr socket, int ms) {
    pollfd watched{int(socket), POLLIN, 0};
    return ::poll(&watched, 1, ms) != 0;
}

} // namespace os
