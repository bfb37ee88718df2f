#pragma once
// A network link of some milliseconds between the benchmarks and their database server: a proxy on a
// Unix socket of its own in front of the server's socket, holding every byte a fixed time each way before
// passing it on. Bytes keep their order and their arrival times, so a burst of statements sent together
// comes back together, one link's delay later, as over a real link.

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace benchjournal {

class LatencyProxy {
public:
    // Listens for the connections of `conninfo` (a libpq connection string naming the server by its
    // socket folder or by host and port) and holds each byte `eachWay` in both directions.
    LatencyProxy(const QString& conninfo, std::chrono::microseconds eachWay);
    ~LatencyProxy();
    LatencyProxy(const LatencyProxy&) = delete;
    LatencyProxy& operator=(const LatencyProxy&) = delete;

    // `conninfo` reaching the server through the proxy.
    QString conninfo() const { return conninfo_; }

private:
    struct Link;
    void accept();

    QTemporaryDir dir_;
    QString conninfo_;
    QString targetHost_;
    int targetPort_ = 5432;
    std::chrono::microseconds eachWay_;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::unique_ptr<Link>> links_;
};

// The benchmarks' connection string to the server VEDOMIR_PG names, through a proxy adding `roundTripMs`
// to each round trip (half each way; the proxy lives until the program ends); VEDOMIR_PG itself for 0.
QString serverThrough(int roundTripMs);

} // namespace benchjournal
