#include "LatencyProxy.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <libpq-fe.h>
#include <map>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace benchjournal {
namespace {

using Clock = std::chrono::steady_clock;

int unixSocket(const QString& path, bool listen) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    if (fd < 0 || size_t(bytes.size()) >= sizeof address.sun_path)
        qFatal("proxy: no socket for %s", bytes.data());
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const auto* a = reinterpret_cast<const sockaddr*>(&address);
    const int rc = listen ? ::bind(fd, a, sizeof address) : ::connect(fd, a, sizeof address);
    if (rc != 0 || (listen && ::listen(fd, 64) != 0)) qFatal("proxy: %s: %s", bytes.data(), strerror(errno));
    return fd;
}

int tcpSocket(const QString& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        qFatal("proxy: host %s unknown", qPrintable(host));
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) qFatal("proxy: cannot reach %s:%d", qPrintable(host), port);
    return fd;
}

} // namespace

// One connection through the proxy: each direction a reader stamping what it reads with the time it is
// due and a writer passing it on at that time.
struct LatencyProxy::Link {
    struct Direction {
        int from = -1, to = -1;
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<std::pair<Clock::time_point, QByteArray>> held;
        bool ended = false;
        std::thread reader, writer;
    };

    Link(int client, int server, std::chrono::microseconds eachWay)
        : client_(client)
        , server_(server) {
        start(up_, client, server, eachWay);
        start(down_, server, client, eachWay);
    }
    ~Link() {
        ::shutdown(client_, SHUT_RDWR);
        ::shutdown(server_, SHUT_RDWR);
        for (Direction* d : {&up_, &down_}) {
            d->reader.join();
            d->writer.join();
        }
        ::close(client_);
        ::close(server_);
    }

    static void start(Direction& d, int from, int to, std::chrono::microseconds eachWay) {
        d.from = from;
        d.to = to;
        d.reader = std::thread([&d, eachWay] {
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::read(d.from, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                std::lock_guard lock(d.mutex);
                if (n <= 0) {
                    d.ended = true;
                    d.ready.notify_one();
                    return;
                }
                d.held.emplace_back(Clock::now() + eachWay, QByteArray(buffer, int(n)));
                d.ready.notify_one();
            }
        });
        d.writer = std::thread([&d] {
            for (;;) {
                std::unique_lock lock(d.mutex);
                d.ready.wait(lock, [&] { return d.ended || !d.held.empty(); });
                if (d.held.empty()) break;
                const auto [due, bytes] = d.held.front();
                d.held.pop_front();
                lock.unlock();
                std::this_thread::sleep_until(due);
                for (qsizetype sent = 0; sent < bytes.size();) {
                    const ssize_t n = ::write(d.to, bytes.constData() + sent, size_t(bytes.size() - sent));
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) return;
                    sent += n;
                }
            }
            ::shutdown(d.to, SHUT_WR);
        });
    }

    int client_, server_;
    Direction up_, down_;
};

LatencyProxy::LatencyProxy(const QString& conninfo, std::chrono::microseconds eachWay)
    : dir_(QDir::tempPath() + QStringLiteral("/vedomir-proxy-XXXXXX"))
    , eachWay_(eachWay) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) qFatal("proxy: %s", error);
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        if (qstrcmp(o->keyword, "host") == 0) targetHost_ = QString::fromUtf8(o->val);
        if (qstrcmp(o->keyword, "port") == 0) targetPort_ = QByteArray(o->val).toInt();
    }
    PQconninfoFree(options);
    if (targetHost_.isEmpty()) targetHost_ = QStringLiteral("/var/run/postgresql");
    listener_ = unixSocket(dir_.filePath(QStringLiteral(".s.PGSQL.%1").arg(targetPort_)), true);
    // The later keywords of a connection string win: the same server, reached through this folder.
    conninfo_ = conninfo + QStringLiteral(" host=%1 port=%2").arg(dir_.path()).arg(targetPort_);
    acceptor_ = std::thread([this] { accept(); });
}

LatencyProxy::~LatencyProxy() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    links_.clear();
}

void LatencyProxy::accept() {
    for (;;) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (stopping_) {
            if (client >= 0) ::close(client);
            return;
        }
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        const int server =
            targetHost_.startsWith(u'/')
                ? unixSocket(QStringLiteral("%1/.s.PGSQL.%2").arg(targetHost_).arg(targetPort_), false)
                : tcpSocket(targetHost_, targetPort_);
        links_.push_back(std::make_unique<Link>(client, server, eachWay_));
    }
}

QString serverThrough(int roundTripMs) {
    const QString server = qEnvironmentVariable("VEDOMIR_PG");
    if (server.isEmpty() || roundTripMs == 0) return server;
    static std::map<int, std::unique_ptr<LatencyProxy>> proxies;
    auto& proxy = proxies[roundTripMs];
    if (!proxy) proxy = std::make_unique<LatencyProxy>(server, std::chrono::microseconds(roundTripMs * 500));
    return proxy->conninfo();
}

} // namespace benchjournal
