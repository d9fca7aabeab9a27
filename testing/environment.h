#pragma once
// Environment variables for tests, set and removed the same way everywhere
// (POSIX setenv and unsetenv; the C runtime's _putenv_s on Windows).

// Sets name to value; with overwrite false a value already there stays.
void SetEnv(const char* name, const char* value, bool overwrite = true);
void UnsetEnv(const char* name);
