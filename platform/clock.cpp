#include "platform/clock.h"

#include <SDL.h>

#include <ctime>

namespace {
ClockHooks activeHooks{};

int RealLocalSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
#if defined(_WIN32)
    localtime_s(&parts, &now);
#else
    localtime_r(&now, &parts);
#endif
    return parts.tm_sec % 60;  // a leap second reads as 0
}
}  // namespace

uint32_t GetTick() {
    return activeHooks.tick ? activeHooks.tick() : SDL_GetTicks();
}

void SleepMs(uint32_t ms) {
    if (activeHooks.sleep)
        activeHooks.sleep(ms);
    else
        SDL_Delay(ms);
}

int GetLocalTimeSeconds() {
    return activeHooks.localSeconds ? activeHooks.localSeconds() : RealLocalSeconds();
}

void SetClockHooks(const ClockHooks* hooks) {
    activeHooks = hooks ? *hooks : ClockHooks{};
}
