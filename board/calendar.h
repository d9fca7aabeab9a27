#pragma once
// The boards' windows in UTC seconds: a day starts at 00:00, a week on
// Monday at 00:00; and the day's start for the daily game.
#include <cstdint>
#include <string>

int64_t DayStart(int64_t now);
int64_t WeekStart(int64_t now);
std::string DayName(int64_t dayStart);  // 2026-12-19
std::string UtcText(int64_t seconds);   // 2026-12-19T07:30:00Z
// The random state every player of that day starts from: drawn from the
// board's secret, so no one learns a day's game before it begins.
uint32_t DaySeed(const std::string& secret, int64_t dayStart);
