#pragma once
// SDL's event queue as the source of window messages: every SDL event becomes
// one window message (keys as virtual keys, the mouse in playfield pixels,
// the pads by where their buttons sit, the window's own events), looked at,
// read and waited for here. A later start's wake-up and a command posted
// from outside the menus (the browser's page) are events of our own.
#include <cstdint>

#include "app/window/window_messages.h"

// Registers the event types of the wake-up and the posted command, once; the
// window's creation does.
void RegisterWakeMessage();
// Thread-safe: asks the main thread to bring the window forward (MsgWake).
void PostWakeMessage();
// A menu command (MsgCommand), as a pick in the menus sends it; an open
// menu takes it as its pick.
void PostCommandMessage(uint32_t command);

// A message is waiting among the events already read from the system.
bool SdlPeek();
// Blocks for the next event, as a message; false for SDL's quit, or when no
// event source is left.
bool SdlGet(WindowMessage* out);
// Reads the system's events once, then returns when one is waiting or
// timeoutMs milliseconds have passed.
void SdlWait(uint32_t timeoutMs);
// How a wait to a deadline ended (app/window/message_queue.h).
enum class PreciseWait { Unavailable, Message, Deadline };
// The wait to a deadline on the display's own connection; Unavailable at once
// where there is none, the clock is not the real one or a joystick is
// attached.
PreciseWait SdlWaitUntil(uint64_t deadline);
