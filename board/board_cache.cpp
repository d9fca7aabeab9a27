#include "board/board_cache.h"

std::string BoardCache::Get(const std::string& key, const std::function<std::string()>& make) {
    {
        std::unique_lock<std::mutex> hold(lock);
        // Answers of windows long gone are not asked for again; one being
        // made has readers waiting on it and stays.
        if (kept.size() > 4096) {
            const Clock::time_point now = Clock::now();
            for (auto old = kept.begin(); old != kept.end();)
                old = !old->second.remaking && now - old->second.made > 60 * keep ? kept.erase(old)
                                                                                  : std::next(old);
        }
        auto [it, fresh] = kept.try_emplace(key);
        Kept& k = it->second;
        if (!fresh) {
            // The first answer is being made: wait for it rather than make it again.
            answered.wait(hold, [&] { return k.ready || !k.remaking; });
            if (k.ready && (Clock::now() - k.made < keep || k.remaking)) return k.text;
        }
        k.remaking = true;
    }
    std::string text;
    try {
        text = make();
    } catch (...) {
        std::lock_guard<std::mutex> hold(lock);
        kept[key].remaking = false;
        answered.notify_all();
        throw;
    }
    std::lock_guard<std::mutex> hold(lock);
    Kept& k = kept[key];
    k.text = text;
    k.made = Clock::now();
    k.ready = true;
    k.remaking = false;
    answered.notify_all();
    return text;
}

void BoardCache::Expire() {
    std::lock_guard<std::mutex> hold(lock);
    for (auto& [key, k] : kept) k.made = Clock::time_point{};
}
