#pragma once
// The program from start to end: the single-instance guard, the window, the
// display, the logo, the devices and the music, the main loop, and the
// teardown in the reverse order of need.
#include <cstdint>

#include "app/command_line.h"

// Frames are composed at 1x; the window enlarges them at presentation
// (app/window/window_size.h), by the settings or the command line.
inline constexpr int WindowMagnification = 1;
inline constexpr uint32_t LogoMinimumMs = 1000;

// Exit statuses: a normal run and a second start end with 0; a start-up
// that stops early, or a game whose assets failed to load, with 1.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;

// Runs the whole program; the exit status. The resource table must be set.
int RunProgram(const LaunchOptions& launch);
// The same with --replay FILE: played first, or, when the game already runs,
// handed to it to play (a start that cannot hand it says why and ends with 1).
int RunProgram(const LaunchOptions& launch, const char* replay);
int RunProgram();  // with nothing asked on the command line

// Sleeps until at least ms have passed since the tick start, in one sleep
// (differences taken modulo 2^32, so a wrapping tick is fine).
void WaitSinceTick(uint32_t start, uint32_t ms);
