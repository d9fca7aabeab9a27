#pragma once
// The main loop: asset loading, the frame loop, the pause screen and frame pacing.
#include <cstdint>

#include "platform/window_handle.h"

inline constexpr uint32_t FrameMs = 13;

struct FrameClock {
    uint32_t slotStart;
};
struct FpsCounter {
    int32_t firstCall;
    uint32_t secondStart;
    int32_t frames;
    int32_t published;
};
extern FrameClock frameClock;
extern FpsCounter fpsCounter;

void InitFrameLoop();  // load-time values, for tests

// Moments of every frame, for timing the loop from inside (benchmarks): a game
// frame's composing begins (at its clear) and ends (the counter drawn and the
// back buffer complete), and a wait ends with the frame due, just before it
// is presented (frameClock still holds the slot it waited for).
enum class FrameMoment { ComposeStart, ComposeEnd, Presenting };
void SetFrameObserver(void (*observer)(FrameMoment moment));  // null: none
void ObserveFrame(FrameMoment moment);

int RunGame(WindowHandle window);
int RunFrames();
int PauseScreen();
// Opens the pause screen at the next frame as Escape held would (the window
// lost the focus with the player's option on).
void RequestPauseScreen();
int WaitForNextFrame();
int PumpMessages();
int CountFps();
void RequestReset(int value);
int IsResetRequested();
