// The desktop's sender: a thread that steps the sender and sleeps on a
// condition variable until the next step is due or the game wakes it. The
// transport blocks on this thread; quitting cancels it and waits only for the
// cancel to be seen.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "online/sender_run.h"

namespace {
using Steady = std::chrono::steady_clock;
constexpr int64_t MaxSleepMs = 60 * 60 * 1000;

struct Driver {
    std::thread thread;
    std::mutex lock;
    std::condition_variable changed;
    bool woken = false;
    bool ended = false;
    std::atomic<bool> stop{false};
    bool running = false;
};
Driver driver;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch())
        .count();
}

void Run() {
    while (!driver.stop.load()) {
        const int64_t now = NowMs();
        // Nothing due ("never") is a look an hour on: a time the clock can hold.
        const int64_t next = std::min(SenderStep(now), now + MaxSleepMs);
        std::unique_lock<std::mutex> hold(driver.lock);
        if (next > now && !driver.woken && !driver.stop.load()) {
            const auto until = Steady::time_point(std::chrono::milliseconds(next));
            driver.changed.wait_until(hold, until,
                                      [] { return driver.woken || driver.stop.load(); });
        }
        driver.woken = false;
    }
    std::lock_guard<std::mutex> hold(driver.lock);
    driver.ended = true;
    driver.changed.notify_all();
}
}  // namespace

void StartSender(const SenderSetup& setup) {
    SenderBegin(setup, NowMs());
    driver.stop = false;
    driver.woken = false;
    driver.ended = false;
    driver.thread = std::thread(Run);
    driver.running = true;
}

void WakeSender() {
    if (!driver.running) return;
    std::lock_guard<std::mutex> hold(driver.lock);
    driver.woken = true;
    driver.changed.notify_all();
}

void PollSender() {}

void StopSender() {
    if (!driver.running) return;
    driver.stop = true;
    {
        std::unique_lock<std::mutex> hold(driver.lock);
        driver.changed.notify_all();
        // A cancel may come just before an exchange starts, which then
        // would not see it: cancelled again until the thread has ended.
        while (!driver.ended) {
            hold.unlock();
            SenderCancel();
            hold.lock();
            driver.changed.wait_for(hold, std::chrono::milliseconds(20),
                                    [] { return driver.ended; });
        }
    }
    driver.thread.join();
    driver.running = false;
}
