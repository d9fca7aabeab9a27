/*
 * Builds the window in steps, stopping if SDL gives none; MsgCreate goes last and reaches only a
 * window procedure registered beforehand.
 */
#include "app/window/main_window.h"

#include "app/window/message_queue.h"
#include "app/window/sdl_events.h"
#include "app/window/sdl_window.h"
#include "app/window/window_size.h"

WindowHandle CreateMainWindow(int magnification) {
    WindowHandle window = MakeSdlWindow();
    if (!window) return nullptr;
    SetWindowScale(window, magnification);
    RegisterWakeMessage();
    CloseInputMethod(window);
    DispatchWindowMessage({MsgCreate, 0, 0});
    return window;
}
