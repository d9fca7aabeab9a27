// The debug log: silent by default, on with TOBBLE_DEBUG.
#include "platform/log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
std::string written;

void Capture(void*, int category, SDL_LogPriority priority, const char* message) {
    // Messages of other categories or priorities are passed over, so they cannot upset the
    // comparison. The bar after each message shows where one ends.
    if (category == SDL_LOG_CATEGORY_APPLICATION && priority == SDL_LOG_PRIORITY_DEBUG)
        written += std::string(message) + "|";
}

TEST(DebugLogTest, OnlyTobbleDebugSwitchesItOn) {
    SDL_LogOutputFunction before = nullptr;
    void* beforeData = nullptr;
    // Fetched before Capture takes over, so that the last line of the test can put it back.
    SDL_LogGetOutputFunction(&before, &beforeData);
    SDL_LogSetOutputFunction(Capture, nullptr);
    struct Case {
        const char* value;  // null: unset
        bool on;
    };
    const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const Case& c : cases) {
        if (c.value)
            setenv("TOBBLE_DEBUG", c.value, 1);
        else
            unsetenv("TOBBLE_DEBUG");
        written.clear();
        EXPECT_EQ(InitDebugLog(), c.on) << (c.value ? c.value : "unset");
        DebugLog("ii\n");
        DebugLog("aa\n");
        // SDL drops the one line end of each message.
        EXPECT_EQ(written, c.on ? "ii|aa|" : "") << (c.value ? c.value : "unset");
    }
    // The variable is read again by each InitDebugLog call, so unsetting it is not enough: the
    // second call switches the log off for the tests that follow.
    unsetenv("TOBBLE_DEBUG");
    InitDebugLog();
    SDL_LogSetOutputFunction(before, beforeData);
}
}  // namespace
