#include "testing/environment.h"

#include <cstdlib>

#if defined(_WIN32)

void SetEnv(const char* name, const char* value, bool overwrite) {
    if (overwrite || !std::getenv(name)) _putenv_s(name, value);
}

// An empty value removes the variable from the C runtime's environment.
void UnsetEnv(const char* name) {
    _putenv_s(name, "");
}

#else

void SetEnv(const char* name, const char* value, bool overwrite) {
    setenv(name, value, overwrite ? 1 : 0);
}

void UnsetEnv(const char* name) {
    unsetenv(name);
}

#endif
