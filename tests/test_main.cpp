// The main of every test executable: no test reaches for a real display or
// audio device unless it asks for one itself, and none reads or writes the
// player's own settings: the configuration folder is a fresh one, removed at
// the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_setup.h"

int main(int argc, char** argv) {
    DefaultTo("SDL_VIDEODRIVER", "dummy");
    DefaultTo("SDL_AUDIODRIVER", "dummy");
    const std::filesystem::path config = UseFreshConfigFolder();
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ignored;
    if (!config.empty()) std::filesystem::remove_all(config, ignored);
    return status;
}
