/*
 * Presets the tests' environment; _putenv_s overwrites, so DefaultTo looks first and keeps a value
 * already there.
 */
#include "tests/test_setup.h"

#include <process.h>

#include <cstdlib>
#include <string>

void DefaultTo(const char* name, const char* value) {
    if (!std::getenv(name)) _putenv_s(name, value);
}

std::filesystem::path UseFreshConfigFolder() {
    std::filesystem::path config;
    std::error_code error;
    config = std::filesystem::temp_directory_path(error) /
             ("tobble-test-config-" + std::to_string(_getpid()));
    // create_directory also returns false, without an error, for a folder that exists, so a
    // leftover one isn't reused.
    if (error || !std::filesystem::create_directory(config, error)) config.clear();
    _wputenv_s(L"APPDATA", config.empty() ? L"Z:\\nonexistent-tobble-config" : config.c_str());
    return config;
}
