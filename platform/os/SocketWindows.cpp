#include "Socket.h"

#include <winsock2.h>

namespace os {

bool waitReadable(qintptr socket, int ms) {
    WSAPOLLFD watched{SOCKET(socket), POLLRDNORM, 0};
    return ::WSAPoll(&watched, 1, ms) != 0;
}

} // namespace os
