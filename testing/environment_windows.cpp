#include "testing/environment.h"

#include <cstdlib>

void SetEnv(const char* name, const char* value, bool overwrite) {
    if (overwrite || !std::getenv(name)) _putenv_s(name, value);
}

// An empty value removes the variable from the C runtime's environment.
void UnsetEnv(const char* name) {
    _putenv_s(name, "");
}
