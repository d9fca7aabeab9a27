// The main of every test executable: no test reaches for a real display or
// audio device unless it asks for one itself, and none reads or writes the
// player's own settings: the configuration folder is a fresh one, removed at
// the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#if !defined(_WIN32)
#include <unistd.h>
#endif

int main(int argc, char** argv) {
    std::string config;
#if !defined(_WIN32)
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/tobble-test-config-XXXXXX";
    if (mkdtemp(pattern)) config = pattern;
    setenv("XDG_CONFIG_HOME", config.empty() ? "/nonexistent-tobble-config" : config.c_str(), 1);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ignored;
    if (!config.empty()) std::filesystem::remove_all(config, ignored);
    return status;
}
