#include <windows.h>
// windows.h first: SDL_syswm.h uses its types.
#include <SDL.h>
#include <SDL_syswm.h>

#include "app/window/full_screen_size.h"

bool AskForWholeDisplay(WindowHandle window) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) ||
        info.subsystem != SDL_SYSWM_WINDOWS)
        return false;
    const HWND hwnd = info.info.win.window;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) return false;
    const RECT& m = monitor.rcMonitor;
    // The style is already the full screen's: only the rectangle is asked for.
    return SetWindowPos(hwnd, nullptr, m.left, m.top, m.right - m.left, m.bottom - m.top,
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS) != 0;
}
