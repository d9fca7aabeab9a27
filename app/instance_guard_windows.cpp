#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "app/instance_guard.h"
#include "app/window/sdl_events.h"
#include "platform/wide_text_windows.h"

namespace {
constexpr DWORD MappingSize = 4;
// A later start hands a replay over as a WM_COPYDATA of this kind, holding
// the file's full path as UTF-8.
constexpr ULONG_PTR ReplayCopyKind = 0x54425250;  // "TBRP"
constexpr UINT HandTimeoutMs = 3000;

// The window procedure the guard's stands in front of, and a replay handed
// over: both touched only on the window's own thread, the main thread (a
// message sent from another process is handled there, in the message pump).
struct HandOver {
    WNDPROC windowProcedure = nullptr;
    std::string path;
};
HandOver handOver;

// A drive-letter or network path, with no NUL in it.
bool IsPlainFullPath(const char* bytes, size_t length) {
    if (length < 3 || std::memchr(bytes, '\0', length)) return false;
    const bool drive = ((bytes[0] | 0x20) >= 'a' && (bytes[0] | 0x20) <= 'z') && bytes[1] == ':' &&
                       (bytes[2] == '\\' || bytes[2] == '/');
    const bool network = bytes[0] == '\\' && bytes[1] == '\\';
    return drive || network;
}

// Takes a replay handed over; every other message goes on to the window's own
// procedure. The data is the sender's, valid only during the call: it is
// judged and copied here, and the main thread is woken to play it.
LRESULT CALLBACK GuardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!data || data->dwData != ReplayCopyKind || !data->lpData || data->cbData == 0 ||
            data->cbData > MaxHandedPathBytes)
            return FALSE;
        const auto* bytes = static_cast<const char*>(data->lpData);
        if (!IsPlainFullPath(bytes, data->cbData)) return FALSE;
        try {
            handOver.path.assign(bytes, data->cbData);
        } catch (const std::exception&) {
            return FALSE;
        }
        PostWakeMessage();
        return TRUE;
    }
    return CallWindowProcW(handOver.windowProcedure, window, message, wParam, lParam);
}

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
    if (value != 0) {
        HWND hwnd = WindowFromValue(value);
        handOver.windowProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardWindowProc)));
        if (handOver.windowProcedure) {
            guard->window = hwnd;
            guard->windowProcedure = reinterpret_cast<void*>(handOver.windowProcedure);
        }
    }
    return 1;
}

void ReleaseGuard(InstanceGuard* guard) {
    HWND hwnd = static_cast<HWND>(guard->window);
    if (hwnd && IsWindow(hwnd))
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(guard->windowProcedure));
    guard->window = guard->windowProcedure = nullptr;
    if (guard->view) UnmapViewOfFile(guard->view);
    if (guard->mapping) CloseHandle(guard->mapping);
    if (guard->mutex) CloseHandle(guard->mutex);  // never owned: closing frees the name
    guard->view = guard->mapping = guard->mutex = nullptr;
}

const char* HandReplayToFirstInstance(const char* name, const char* file) {
    if (!file) return "no file was named";
    std::string path;
    try {
        const std::wstring wide = WideFromUtf8(file);
        wchar_t full[MAX_PATH * 4];
        const DWORD length =
            wide.empty() ? 0 : GetFullPathNameW(wide.c_str(), MAX_PATH * 4, full, nullptr);
        if (length == 0 || length >= MAX_PATH * 4) return "its full path cannot be had";
        const DWORD attributes = GetFileAttributesW(full);
        if (attributes == INVALID_FILE_ATTRIBUTES) return "no such file";
        path = Utf8FromWide(full);
    } catch (const std::exception&) {
        return "no memory";
    }
    if (path.empty() || path.size() > MaxHandedPathBytes)
        return "its path is too long to hand over";
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, WideName(MappingPrefix, name).c_str());
    if (!mapping) return "the game running is not answering yet";
    uint32_t value = 0;
    if (void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, MappingSize)) {
        std::memcpy(&value, view, sizeof value);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    HWND window = WindowFromValue(value);
    if (value == 0 || !IsWindow(window)) return "the game running has no window to take it";
    COPYDATASTRUCT data{ReplayCopyKind, static_cast<DWORD>(path.size()), path.data()};
    DWORD_PTR taken = FALSE;
    if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG | SMTO_BLOCK, HandTimeoutMs, &taken) ||
        taken != TRUE)
        return "the game running did not take it";
    return nullptr;
}

bool TakeHandedReplay(std::string* path) {
    if (handOver.path.empty()) return false;
    path->swap(handOver.path);
    handOver.path.clear();
    return true;
}
