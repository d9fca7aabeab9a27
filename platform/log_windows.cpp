#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/log.h"

bool InitDebugLog() {
    const char* asked = std::getenv("TOBBLE_DEBUG");
    return asked && *asked && std::strcmp(asked, "0") != 0;
}

// Always written: only a debugger or a debug-output viewer shows it, and
// without one it costs next to nothing.
void DebugLog(const char* text) {
    OutputDebugStringA(text);
}
