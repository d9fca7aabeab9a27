/*
 * Turns UTC seconds into the starts and names of days and weeks, and hashes a secret with a day's
 * name into that day's seed.
 */
#include "board/calendar.h"

#include <ctime>

#include "board/digest.h"

namespace {
constexpr int64_t Day = 86400;

// Rounds down where / rounds toward zero. FloorDiv(-4, 7) is -1, so WeekStart(0) gives -259200,
// Monday 1969-12-29.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}
}  // namespace

int64_t DayStart(int64_t now) {
    return FloorDiv(now, Day) * Day;
}

int64_t WeekStart(int64_t now) {
    // 1970-01-01 was a Thursday: Monday is three days later in the count.
    return FloorDiv(now - 4 * Day, 7 * Day) * 7 * Day + 4 * Day;
}

std::string UtcText(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

std::string DayName(int64_t dayStart) {
    return UtcText(dayStart).substr(0, 10);
}

uint32_t DaySeed(const std::string& secret, int64_t dayStart) {
    // Eight hex digits are 32 bits, so the cast loses nothing.
    const std::string digest = Sha256Hex(secret + ":" + DayName(dayStart));
    return static_cast<uint32_t>(std::stoul(digest.substr(0, 8), nullptr, 16));
}
