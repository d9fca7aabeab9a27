#pragma once
// What the main of every test executable sets up before the tests, each
// platform its own way (test_setup_posix.cpp, test_setup_windows.cpp).
#include <filesystem>

// Sets the variable unless the environment chose a value already.
void DefaultTo(const char* name, const char* value);

// A fresh folder for the settings, named as the platform's settings folder is
// found ($XDG_CONFIG_HOME, %APPDATA%); empty when none could be made.
std::filesystem::path UseFreshConfigFolder();
