// The main of every test executable: no test reaches for a real display or
// audio device unless it asks for one itself, and none reads or writes the
// player's own settings: the configuration folder is a fresh one, removed at
// the end. The kept games go to a fresh data folder inside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {
// Sets the variable unless the environment chose a value already.
void DefaultTo(const char* name, const char* value) {
#if defined(_WIN32)
    if (!std::getenv(name)) _putenv_s(name, value);
#else
    setenv(name, value, 0);
#endif
}

// A fresh folder for the settings, named as the platform's settings folder is
// found ($XDG_CONFIG_HOME, %APPDATA%); empty when none could be made.
std::filesystem::path UseFreshConfigFolder() {
    std::filesystem::path config;
#if defined(_WIN32)
    std::error_code error;
    config = std::filesystem::temp_directory_path(error) /
             ("tobble-test-config-" + std::to_string(_getpid()));
    if (error || !std::filesystem::create_directory(config, error)) config.clear();
    _wputenv_s(L"APPDATA", config.empty() ? L"Z:\\nonexistent-tobble-config" : config.c_str());
#else
    char pattern[] = "/tmp/tobble-test-config-XXXXXX";
    if (mkdtemp(pattern)) config = pattern;
    setenv("XDG_CONFIG_HOME", config.empty() ? "/nonexistent-tobble-config" : config.c_str(), 1);
    // The kept games too (on Windows they sit in %APPDATA% already).
    const std::string data =
        config.empty() ? "/nonexistent-tobble-data" : (config / "data").string();
    setenv("XDG_DATA_HOME", data.c_str(), 1);
#endif
    return config;
}
}  // namespace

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
