#pragma once
// Every game is recorded, from the moment the iris closes on the press that
// starts it to the final results standing open: what it carries over, the
// buttons of every frame that runs, and each reading of the outside world the
// game makes (the local time's seconds for the random numbers, the music's
// position for the rank face), as each frame reports them. Frames that do not
// run (the pause screen, the menu, the About box, an inactive window) are not
// in it.
//
// Everything lives in fixed arrays made at load; a frame only appends to
// them. A game that outgrows them is not kept.
#include <cstdint>

#include "game/frame_input.h"
#include "input/buttons.h"
#include "replay/replay_format.h"

// After every frame that runs, once its back buffer is complete: its buttons
// and what it reported, and the hash of its records and pixels (the area of
// the frame counter, which follows the wall clock, is left out). A game that
// finished in this frame goes to the finished-game handler. A reset, which
// runs no frame, comes with null buttons.
void RecordFrame(const ButtonState* buttons, const FrameReport& report);
void SetFinishedGameHandler(void (*handler)(const Replay& replay));

// The hash of one frame's game records and pixels, mixed into state, as a
// replay of the given format makes it.
uint64_t HashFrame(uint64_t state, uint32_t format);

// For tests: nothing recorded.
void InitReplayRecord();
// The game being recorded (frames 0 while none is).
const Replay& GameRecord();
