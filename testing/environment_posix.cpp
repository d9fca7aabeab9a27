/*
 * Sets and removes environment variables through the POSIX calls setenv and unsetenv.
 */
#include "testing/environment.h"

#include <cstdlib>

void SetEnv(const char* name, const char* value, bool overwrite) {
    setenv(name, value, overwrite ? 1 : 0);
}

void UnsetEnv(const char* name) {
    unsetenv(name);
}
