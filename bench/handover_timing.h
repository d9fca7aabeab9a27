#pragma once
// The moments of every frame's hand-over to the window system, stamped from
// inside the real program, beside a bare loop in the same process that only
// sleeps to absolute 13 ms deadlines (clock_nanosleep, TIMER_ABSTIME): what
// the machine itself allows while the game runs. Linux only (live-probe).
//
// The probe stands in for SDL's presentation calls (SDL_UpdateWindowSurface,
// SDL_UpdateWindowSurfaceRects, SDL_RenderPresent: the program's own
// definitions win over the shared library's, and each calls SDL's own), so the
// moment the frame is handed over and the moment the call returns (SDL's X11
// framebuffer waits for the X server's answer after each put) are both seen.
// Per presentation of a game frame it keeps, on the precise counter:
//
//   the slot's deadline     the wait was for it
//   ready                   the frame made ready before the wait (its
//                           comparing and enlarging done): FrameMoment::Ready
//   wait's end              FrameMoment::Presenting, messages handled
//   hand-over               SDL's presentation call entered
//   return                  the last such call of the presentation returned
//   sync                    the time within the call spent in XSync, waiting
//                           for the X server's answer (Debian's SDL calls
//                           libX11 directly, so the probe stands in for it too)
//
// Fixed arrays: recording allocates nothing.
#include <cstdio>

#include "app/frame_loop.h"

// Starts the bare loop's thread; it runs until PrintHandOverTiming.
void StartBareLoop();
// Hand these the frame loop's moments and the end of every PresentFrame.
void StampFrameMoment(FrameMoment moment);
void StampPresentEnd();
// Stops the bare loop and prints "<prefix>_<figure> <value>" lines: hand-overs
// and returns within 1 ms of their slot's deadline beside the bare loop's
// wake-ups over the same time, where the late hand-overs lost their time
// (at the wait's end, or after it), and the steps' own times.
void PrintHandOverTiming(std::FILE* out, const char* prefix);
