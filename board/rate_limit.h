#pragma once
// Rate limits held in memory only (no address is ever written down): a
// bucket of tokens per key or per address prefix (/24 for IPv4, /64 for
// IPv6), refilled at a steady rate. Forgotten when full again.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

struct RateRule {
    double burst;      // tokens a full bucket holds
    double perSecond;  // tokens added back each second
};

// The defaults, documented in docs/board.md.
inline constexpr RateRule ReadRule{120, 20};                   // per prefix: pages and boards
inline constexpr RateRule PlayerRule{5, 10.0 / 3600};          // per prefix: new players
inline constexpr RateRule UploadKeyRule{20, 60.0 / 3600};      // per key
inline constexpr RateRule UploadPrefixRule{60, 300.0 / 3600};  // per prefix

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    // Takes cost tokens from the bucket named; 0 when granted, else the
    // whole seconds until the tokens are there again.
    int64_t Take(const std::string& bucket, const RateRule& rule, double cost = 1,
                 Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    std::mutex lock;
    std::unordered_map<std::string, Bucket> buckets;
    Clock::time_point lastSweep{};
};

// "203.0.113.0/24" or "2001:db8:1:2::/64"; an address that does not parse is its own prefix.
std::string AddressPrefix(const std::string& address);
