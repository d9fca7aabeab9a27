// The board's small parts: its calendar, address prefixes, rate limits, the
// order of game versions and the origins --allow-origin takes.
#include <gtest/gtest.h>

#include "board/calendar.h"
#include "board/cors.h"
#include "board/rate_limit.h"
#include "board/versions.h"

namespace {
// Time 0 was a Thursday, so its week began three days earlier, in 1969. At -1 the day must be
// rounded down: plain integer division goes towards zero and would give 1 January 1970.
TEST(CalendarTest, AWeekStartsOnMondayAndADayAtMidnightUtc) {
    const struct {
        int64_t at;
        const char* day;
        const char* week;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z", "1969-12-29T00:00:00Z"},
        {1766102400, "2025-12-19T00:00:00Z", "2025-12-15T00:00:00Z"},  // a Friday
        {1766361599, "2025-12-21T00:00:00Z", "2025-12-15T00:00:00Z"},  // Sunday 23:59:59
        {1766361600, "2025-12-22T00:00:00Z", "2025-12-22T00:00:00Z"},  // Monday 00:00
        {-1, "1969-12-31T00:00:00Z", "1969-12-29T00:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtcText(DayStart(c.at)), c.day) << c.at;
        EXPECT_EQ(UtcText(WeekStart(c.at)), c.week) << c.at;
    }
}

// The seed must depend on nothing but its two arguments: the same pair repeats, and changing
// either the day or the text gives another seed.
TEST(CalendarTest, EachDayHasItsOwnStartAndEachBoardItsOwnDays) {
    EXPECT_EQ(DaySeed("a", 86400), DaySeed("a", 86400));
    EXPECT_NE(DaySeed("a", 86400), DaySeed("a", 2 * 86400));
    EXPECT_NE(DaySeed("a", 86400), DaySeed("b", 86400));
}

// An IPv4 address written in its IPv6 form must land in the same prefix as the plain one, or one
// client would have two buckets. Text that is no address comes back unchanged.
TEST(AddressPrefixTest, AddressesShareTheirSlash24OrSlash64) {
    const struct {
        const char* address;
        const char* prefix;
    } cases[] = {
        {"203.0.113.77", "203.0.113.0/24"},
        {"::ffff:203.0.113.77", "203.0.113.0/24"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"::1", "::/64"},
        {"not an address", "not an address"},
    };
    for (const auto& c : cases) EXPECT_EQ(AddressPrefix(c.address), c.prefix) << c.address;
}

// The time is passed in, so nothing sleeps. The rule holds 3 tokens and gains one every 2 seconds,
// so the fourth take is told to wait 2.
TEST(RateLimiterTest, ABurstThenOneTokenAtItsRateWithTheWaitToldInWholeSeconds) {
    RateLimiter limiter;
    const RateRule rule{3, 0.5};
    const auto t0 = RateLimiter::Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("k", rule, 1, t0), 0) << i;
    EXPECT_EQ(limiter.Take("k", rule, 1, t0), 2);
    EXPECT_EQ(limiter.Take("other", rule, 1, t0), 0) << "buckets are apart";
    // After 1.5 seconds there are 0.75 tokens; the missing 0.25 takes half a second, told as 1. At
    // 2 seconds the token is there, so the refused takes cost nothing.
    EXPECT_EQ(limiter.Take("k", rule, 1, t0 + std::chrono::milliseconds(1500)), 1);
    EXPECT_EQ(limiter.Take("k", rule, 1, t0 + std::chrono::seconds(2)), 0);
    EXPECT_EQ(limiter.Take("k", rule, 1, t0 + std::chrono::hours(1)), 0);
    // The hour filled the bucket to 3 and the take before left 2, so asking for 3 lacks one token,
    // which is 2 seconds.
    EXPECT_EQ(limiter.Take("k", rule, 3, t0 + std::chrono::hours(1)), 2) << "full at 3, not more";
}

// Compared as text, "1.10.0" would come before "1.9.2" and Newest would choose wrongly. A version
// that is the start of another sorts first, and equal ones are not less, as an ordered container
// requires.
TEST(VersionOrderTest, NumbersCompareAsNumbers) {
    const VersionLess less;
    EXPECT_TRUE(less("1.9.2", "1.10.0"));
    EXPECT_TRUE(less("1.0.0", "1.0.1"));
    EXPECT_TRUE(less("1.0", "1.0.0"));
    EXPECT_FALSE(less("1.10.0", "1.9.2"));
    EXPECT_FALSE(less("1.0.0", "1.0.0"));
    VerifierSet set;
    set.byVersion = {{"1.9.2", "a"}, {"1.10.0", "b"}, {"1.2.0", "c"}};
    EXPECT_EQ(set.Newest(), "1.10.0");
}

TEST(AllowOriginTest, OnlyAnOriginAsABrowserSendsItIsTaken) {
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"https://games.example.org", true},
        {"http://127.0.0.1:8000", true},
        {"http://[::1]:8000", true},
        {"https://games.example.org/", false},  // a browser sends no trailing slash
        {"https://games.example.org/play", false},
        {"https://Games.example.org", false},  // nor upper case
        {"*", false},
        {"null", false},
        {"", false},
        {"ftp://games.example.org", false},
        {"https://user@games.example.org", false},
        {"https://games.example.org:8000:9000", false},
        {"https://games.example.org\r\nSet-Cookie: a=b", false},
    };
    // CheckOrigin answers with empty text for an origin it takes, and with something to say for
    // one it refuses.
    for (const auto& c : cases) EXPECT_EQ(CheckOrigin(c.text).empty(), c.taken) << c.text;
}
}  // namespace
