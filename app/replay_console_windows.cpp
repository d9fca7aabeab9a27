// A GUI program starts without a console; the one of the command prompt that
// started it is attached, and standard output and error are pointed at it,
// unless they already lead somewhere (a pipe or a file the caller gave).
#include <windows.h>

#include <cstdio>

#include "app/replay_console.h"

namespace {
bool Redirected(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}
}  // namespace

void UseStartingConsole() {
    const bool out = Redirected(STD_OUTPUT_HANDLE), err = Redirected(STD_ERROR_HANDLE);
    if (out && err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
}
