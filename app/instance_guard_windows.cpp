#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "app/instance_guard.h"

namespace {
constexpr DWORD MappingSize = 4;

// Names are ASCII; the wide calls take them as they are.
std::wstring WideName(const char* prefix, const char* name) {
    std::string text = std::string(prefix) + name;
    return std::wstring(text.begin(), text.end());
}

// The window's handle as the 32-bit value the mapping holds: window handles
// are 32 bits wide on 64-bit Windows too, so the value survives the trip.
uint32_t HandleValue(WindowHandle window) {
    if (!window) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) ||
        info.subsystem != SDL_SYSWM_WINDOWS)
        return 0;  // no system window (SDL's dummy driver): nothing to bring forward
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info.info.win.window));
}

// This start was made by the player, so it may bring a window forward: it
// hands that right to the first instance's process too, restores the window
// when minimised, lifts it above every other window (topmost and back: a
// plain raise of another process's window can leave it under windows of
// other programs) and makes it the foreground window.
void BringForward(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != 0) AllowSetForegroundWindow(process);
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
}

HWND WindowFromValue(uint32_t value) {
    // Sign-extended, as the system widens a 32-bit handle.
    return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(value)));
}
}  // namespace

// One call both takes the name and tells whether it was taken already, so two
// starts at the same moment can never both think they are first.
int CheckFirstInstance(InstanceGuard* guard, const char* name) {
    guard->anotherRuns = false;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, WideName("", name).c_str());
    if (!mutex) {
        guard->anotherRuns = GetLastError() == ERROR_ACCESS_DENIED;  // another user's, in use
        return 0;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        guard->anotherRuns = true;
        ActivateFirstInstance(name);
        return 0;
    }
    guard->mutex = mutex;
    return 1;
}

void ActivateFirstInstance(const char* name) {
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, WideName(MappingPrefix, name).c_str());
    if (!mapping) return;  // the first start has not published its window yet
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, MappingSize);
    if (view) {
        uint32_t value = 0;
        std::memcpy(&value, view, sizeof value);
        UnmapViewOfFile(view);
        HWND window = WindowFromValue(value);
        if (value != 0 && IsWindowVisible(window)) BringForward(window);
    }
    CloseHandle(mapping);
}

int PublishWindow(InstanceGuard* guard, const char* name, WindowHandle window) {
    if (!guard->mutex) return 0;
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        MappingSize, WideName(MappingPrefix, name).c_str());
    if (!mapping) return 0;
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, MappingSize);
    if (!view) {
        CloseHandle(mapping);
        return 0;
    }
    const uint32_t value = HandleValue(window);
    std::memcpy(view, &value, sizeof value);
    guard->mapping = mapping;
    guard->view = view;  // mapped until the guard is released
    return 1;
}

void ReleaseGuard(InstanceGuard* guard) {
    if (guard->view) UnmapViewOfFile(guard->view);
    if (guard->mapping) CloseHandle(guard->mapping);
    if (guard->mutex) CloseHandle(guard->mutex);  // never owned: closing frees the name
    guard->view = guard->mapping = guard->mutex = nullptr;
}
