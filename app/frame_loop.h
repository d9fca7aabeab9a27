#pragma once
// The main loop: asset loading, the frame loop, the pause screen and frame pacing.
#include <cstdint>

#include "input/buttons.h"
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
// back buffer complete), the wait has made the frame ready for its hand-over
// before waiting, and a wait ends with the frame due, just before it is
// presented (frameClock still holds the slot it waited for).
enum class FrameMoment { ComposeStart, ComposeEnd, Ready, Presenting };
void SetFrameObserver(void (*observer)(FrameMoment moment));  // null: none
void ObserveFrame(FrameMoment moment);

// Runs at the top of every frame of the loop (null: nothing), with the
// frame's button state; 0 ends the loop as the quit message does. Watching a
// replay hooks in here (app/replay_watch.h).
using BeforeFrame = int (*)(ButtonState* buttons);
void SetBeforeFrame(BeforeFrame hook);

// Loads the pictures and sounds, resets the game and runs frames until the
// game ends. 0 when an asset cannot be loaded, else 1.
int RunGame(WindowHandle window);
// One game from its reset: each frame the pause check, the reset check,
// ReadButtons, the frame run (the game's step, the frame counter, the
// recorder), a new best written to its file, then the wait.
// 1 when a reset asks for a new game, 0 when the game is to end.
int RunFrames();
// The pause screen while Escape is held (or was tapped since the last
// frame); 1 when it chose to quit.
int PauseScreen();
// Opens the pause screen at the next frame as Escape held would (the window
// lost the focus with the player's option on).
void RequestPauseScreen();
// Handles messages until this frame's 13 ms slot ends, presents the frame
// (PresentFrame) and starts the next slot. 0 when the game is to end.
int WaitForNextFrame();
// Handles every waiting window message; while the window is inactive it
// blocks here, so the game stands still. 0 when the game is to end.
int PumpMessages();
// Frames counted in the last whole second, for the corner of the screen.
int CountFps();
// The count drawn in its corner, over the game's frame.
void DrawFrameCounter();
// Menu Reset and the pause screen's F2 ask for a new game at the next frame.
void RequestReset(int value);
int IsResetRequested();
// A fresh game at the next frame, as Reset gives, that starts at once from
// this state of the random numbers (the score board's day's game): the game
// in play is abandoned, and the new one is recorded with that start.
void RequestGameFrom(uint32_t randomState);
