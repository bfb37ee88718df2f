#pragma once
// A stand-in for a database server on 127.0.0.1, at a port the system chooses, that answers one client's
// start-up with a request for its password in clear text and then waits for the client to give up: a
// client without a password is refused as by a server that checks passwords.

#include <QtGlobal>
#include <atomic>
#include <thread>
#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

class PasswordAsker {
public:
    PasswordAsker() {
#ifdef Q_OS_WIN
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
#endif
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at = loopback(0);
        socklen_t size = sizeof at;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~PasswordAsker() {
        // A test that failed before it connected leaves the stand-in waiting: a connection of its own ends
        // it.
        if (thread_.joinable() && !served_) {
            const auto wake = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in at = loopback(port_);
            ::connect(wake, reinterpret_cast<sockaddr*>(&at), sizeof at);
            closeSocket(wake);
        }
        if (thread_.joinable()) thread_.join();
        closeSocket(listener_);
    }
    PasswordAsker(const PasswordAsker&) = delete;
    PasswordAsker& operator=(const PasswordAsker&) = delete;

    // 0 when no port could be had.
    int port() const {
        return port_;
    }

private:
#ifdef Q_OS_WIN
    using Socket = SOCKET;
    static void closeSocket(Socket s) {
        ::closesocket(s);
    }
#else
    using Socket = int;
    static void closeSocket(Socket s) {
        ::close(s);
    }
#endif

    static sockaddr_in loopback(int port) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        at.sin_port = htons(quint16(port));
        return at;
    }

    void serve() {
        const Socket client = ::accept(listener_, nullptr, nullptr);
        served_ = true;
        // The start-up message: its length (big-endian, itself included), then the rest of it.
        char length[4];
        if (::recv(client, length, 4, MSG_WAITALL) == 4) {
            qint64 rest = qint64(quint8(length[0])) << 24 | quint8(length[1]) << 16 | quint8(length[2]) << 8 |
                          quint8(length[3]);
            char chunk[256];
            for (rest -= 4; rest > 0;) {
                const int got = int(::recv(client, chunk, int(qMin<qint64>(rest, sizeof chunk)), 0));
                if (got <= 0) break;
                rest -= got;
            }
            // "R", the length 8 and the request 3: a password in clear text.
            const char ask[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
            ::send(client, ask, sizeof ask, 0);
            // A client with no password to give closes the connection.
            while (::recv(client, chunk, sizeof chunk, 0) > 0) {
            }
        }
        closeSocket(client);
    }

    Socket listener_;
    int port_ = 0;
    std::atomic<bool> served_{false};
    std::thread thread_;
};
