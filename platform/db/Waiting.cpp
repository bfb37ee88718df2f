#include "Waiting.h"

#include <QRandomGenerator>
#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace waiting {
namespace {

using Clock = std::chrono::steady_clock;

std::function<void()>& hook() {
    static std::function<void()> h;
    return h;
}
std::atomic<int> limitMs = 5000;

struct Wait {
    Clock::time_point start;
    bool told = false;
};

// The engine calls this while the table is locked by another copy, `count` times before in this wait.
// Every waiting copy tries again within a few milliseconds of the table coming free, and the longer a copy
// has waited the sooner it tries, so the copy that came first is served first as a rule; a growing
// back-off would let later copies pass a copy that has waited long.
int onBusy(void*, int count) {
    // One wait at a time on a thread, whichever connection it waits on: a connection may serve one
    // thread and then another.
    static thread_local Wait wait;
    const auto now = Clock::now();
    if (count == 0) wait = Wait{now, false};
    const auto waited = now - wait.start;
    if (waited >= std::chrono::milliseconds(limitMs.load())) return 0;
    if (!wait.told && waited >= moment) {
        wait.told = true;
        tell();
    }
    const double ms = std::chrono::duration<double, std::milli>(waited).count();
    const auto pause = std::chrono::microseconds(qint64(100 + 2000 * 50 / (50 + ms))) +
                       std::chrono::microseconds(QRandomGenerator::global()->bounded(200));
    std::this_thread::sleep_for(pause);
    return 1;
}

} // namespace

void setHook(std::function<void()> began) {
    hook() = std::move(began);
}

void tell() {
    if (hook()) hook()();
}

void setLimit(int milliseconds) {
    limitMs = milliseconds;
}

int limit() {
    return limitMs;
}

void install(sqlite3* db) {
    sqlite3_busy_handler(db, onBusy, nullptr);
}

} // namespace waiting
