#pragma once
// The message queue the window procedure is fed from: SDL's events
// (app/window/sdl_events.h), or a scripted queue a test hooks in instead; a
// posted quit is taken before anything else. Messages go to the window
// procedure start-up registers.
#include <cstdint>

#include "app/window/sdl_events.h"
#include "app/window/window_messages.h"
#include "platform/window_handle.h"

// What the game does with each message of its window.
using WindowProcedure = intptr_t (*)(WindowHandle window, uint32_t message, uint32_t wParam,
                                     int32_t lParam);
// Start-up registers the game's before the window is made; until then
// dispatched messages go nowhere.
void SetWindowProcedure(WindowProcedure procedure);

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
PreciseWait WaitForWindowMessageUntil(uint64_t deadline);
void DispatchWindowMessage(const WindowMessage& message);
void PostQuitMessage(int exitValue);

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
