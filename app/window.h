#pragma once
// The SDL window with our own menu bar, and the message queue the window
// procedure is fed from. SDL events become window messages here; tests feed a
// scripted queue through SetMessageSourceHooks instead.
#include <cstddef>
#include <cstdint>

#include "app/window_messages.h"
#include "graphics/rect.h"
#include "platform/window_handle.h"

struct WindowMessage {
    uint32_t message;
    uint32_t wParam;
    int32_t lParam;
};

inline constexpr int MenuBarHeight = 20;

// Creates the hidden main window: the 640 x 480 playfield below the menu
// bar, both enlarged by magnification (1 to 4). Null when no display can be had.
WindowHandle CreateMainWindow(int magnification);
void SetWindowCaption(WindowHandle window, const char* caption);
void CentreWindow(WindowHandle window);
void DestroyMainWindow(WindowHandle window);
WindowHandle MainWindow();

// The message queue.
// A message is waiting among those already read from the system (the wait
// and the blocking get read them; looking does not).
bool PeekWindowMessage();
bool GetWindowMessage(WindowMessage* out);  // blocks; false for the quit message
// Reads the system's events once, then returns when a message is waiting or
// timeoutMs milliseconds have passed.
void WaitForWindowMessage(uint32_t timeoutMs);
// The same wait to a deadline on the precise counter (platform/clock.h),
// ending within a fraction of a millisecond after it, where the display's own
// connection can be waited on (X11), SDL's queue and the real clock are in and
// no joystick is attached (SDL reads joysticks only when it pumps). Elsewhere
// it returns Unavailable at once and the caller waits as above. A later
// start's wake-up (PostWakeMessage) ends it at once; events SDL's own threads
// push (an audio output coming or going) do not: they are handled once the
// deadline has come.
enum class PreciseWait { Unavailable, Message, Deadline };
PreciseWait WaitForWindowMessageUntil(uint64_t deadline);
void DispatchWindowMessage(const WindowMessage& message);
void PostQuitMessage(int exitValue);
// Thread-safe: asks the main thread to bring the window forward (MsgWake).
void PostWakeMessage();
// Shows the window, restoring it when minimised, and raises it.
void BringWindowForward(WindowHandle window);
// Sets the window icon from a BMP in memory.
void SetWindowIcon(WindowHandle window, const unsigned char* bmp, size_t size);
// Keeps the input method closed, so keys arrive as plain key messages.
void CloseInputMethod(WindowHandle window);

// What the window's size and full screen are built on (app/window_size.h).
struct WindowFrame {
    int top, left, bottom, right;  // the window manager's frame; 0 until known
};
struct WindowGeometry {
    int x, y, width, height;      // the client area, in the desktop's points
    int pixelWidth, pixelHeight;  // the same in real pixels
    WindowFrame frame;
    bool shown, fullScreen, maximised;
};
WindowGeometry ReadWindowGeometry(WindowHandle window);
bool WindowIsFullScreen(WindowHandle window);  // the one flag alone, for every mouse move
// The usable area (points) of the display the window is on; false when unknown.
bool WindowUsableArea(WindowHandle window, Rect* area);
void SetWindowMinimumSize(WindowHandle window, int width, int height);
void SizeWindowTo(WindowHandle window, int width, int height);
void PlaceWindowAt(WindowHandle window, int x, int y);
void RestoreMaximisedWindow(WindowHandle window);
// Full screen at the desktop's own mode, as the window manager allows.
void SetWindowFullScreenMode(WindowHandle window, bool on);
// Lets the window manager's answers come in for a few milliseconds.
void AwaitWindowManager();

struct MessageSourceHooks {
    bool (*peek)();
    bool (*get)(WindowMessage* out);
    // Optional: waits for the next message or the timeout. Without it the
    // wait is a plain SleepMs, so a fake clock drives it.
    void (*wait)(uint32_t timeoutMs);
};
// Replaces the queue for tests; null restores SDL's. A test that fakes the
// clock and runs frames needs a queue of its own too, as SDL's waits run on
// the real clock.
void SetMessageSourceHooks(const MessageSourceHooks* hooks);
// SDL's own queue, for a test that puts a fake clock around real events.
MessageSourceHooks SdlMessageSource();
