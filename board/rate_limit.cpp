/*
 * Grants or refuses requests from token buckets that are refilled by arithmetic on the elapsed
 * time at each call, so no timer is needed. One mutex covers the buckets and the sweep.
 */
#include "board/rate_limit.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstring>

int64_t RateLimiter::Take(const std::string& name, const RateRule& rule, double cost,
                          Clock::time_point now) {
    std::lock_guard<std::mutex> hold(lock);
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    // Buckets that have filled up again tell nothing: drop them now and then.
    if (seconds(now - lastSweep) > 60) {
        // The slowest default rule, 5 tokens at 10 an hour, refills in half an hour, so a bucket
        // idle for a day is surely full.
        lastSweep = now;
        for (auto it = buckets.begin(); it != buckets.end();)
            it = seconds(now - it->second.at) > 24 * 3600 ? buckets.erase(it) : std::next(it);
    }
    auto [it, fresh] = buckets.try_emplace(name, Bucket{rule.burst, now});
    Bucket& b = it->second;
    if (!fresh) {
        b.tokens = std::min(rule.burst, b.tokens + seconds(now - b.at) * rule.perSecond);
        b.at = now;
    }
    // A refusal takes no tokens, so retrying does not lengthen the wait.
    if (b.tokens >= cost) {
        b.tokens -= cost;
        return 0;
    }
    // Rounded up, and at least 1 because 0 means granted: an empty ReadRule bucket needs 1 / 20 =
    // 0.05 seconds and answers 1.
    return std::max<int64_t>(1,
                             static_cast<int64_t>(std::ceil((cost - b.tokens) / rule.perSecond)));
}

std::string AddressPrefix(const std::string& address) {
    unsigned char bytes[16];
    char text[INET6_ADDRSTRLEN];
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1) {
        bytes[3] = 0;
        inet_ntop(AF_INET, bytes, text, sizeof text);
        return std::string(text) + "/24";
    }
    if (inet_pton(AF_INET6, address.c_str(), bytes) == 1) {
        // IPv4 addresses written as IPv6 (::ffff:a.b.c.d) get the same /24 name as in plain form;
        // otherwise they would all share one /64.
        static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
        if (std::memcmp(bytes, mapped, 12) == 0) {
            bytes[15] = 0;
            inet_ntop(AF_INET, bytes + 12, text, sizeof text);
            return std::string(text) + "/24";
        }
        std::memset(bytes + 8, 0, 8);
        inet_ntop(AF_INET6, bytes, text, sizeof text);
        return std::string(text) + "/64";
    }
    return address;
}
