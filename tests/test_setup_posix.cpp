/*
 * Presets the tests' environment through setenv, whose last argument decides whether a value
 * already set stays (0) or is replaced (1).
 */
#include "tests/test_setup.h"

#include <stdlib.h>
#include <unistd.h>

void DefaultTo(const char* name, const char* value) {
    setenv(name, value, 0);
}

std::filesystem::path UseFreshConfigFolder() {
    std::filesystem::path config;
    char pattern[] = "/tmp/tobble-test-config-XXXXXX";
    // mkdtemp writes the name it made over the X's, so pattern must be a writable array.
    if (mkdtemp(pattern)) config = pattern;
    setenv("XDG_CONFIG_HOME", config.empty() ? "/nonexistent-tobble-config" : config.c_str(), 1);
    // The kept games too (on Windows they sit in %APPDATA% already).
    const std::string data =
        config.empty() ? "/nonexistent-tobble-data" : (config / "data").string();
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    return config;
}
