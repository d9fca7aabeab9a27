#include <windows.h>

#include "platform/log.h"

// Shown by a debugger or a debug-output viewer; costs nothing otherwise.
void DebugLog(const char* text) {
    OutputDebugStringA(text);
}
