#pragma once
// Boards answered from memory for up to a second: a board is a ranking over
// every verified game of its window, and a crowd of readers asking for the
// same one at once would each rank it again. One reader ranks it afresh
// while the others are given the answer before.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class BoardCache {
  public:
    using Clock = std::chrono::steady_clock;
    BoardCache() = default;
    explicit BoardCache(Clock::duration k) : keep(k) {}
    // The answer kept under key, or make()'s when there is none or it is old.
    std::string Get(const std::string& key, const std::function<std::string()>& make);
    // Every answer made again on its next asking (a player left the board).
    void Expire();

  private:
    struct Kept {
        std::string text;
        Clock::time_point made;
        bool ready = false;     // text holds an answer
        bool remaking = false;  // a reader is making it afresh
    };
    Clock::duration keep = std::chrono::seconds(1);
    std::mutex lock;
    std::condition_variable answered;
    std::map<std::string, Kept> kept;
};
