#pragma once
// The one body of a frame, for everything that runs the game: the frame
// loop, watching a replay (the demo among them), --verify, the scenes tool
// and the rehash tool. The game steps from the buttons and the plan's
// readings, what the caller draws over it goes on top, the back buffer
// settles, and then the frame is recorded, held against the replay being
// played, or left.
#include "game/frame_input.h"
#include "input/buttons.h"

enum class FrameKeeping {
    Record,  // the recorder takes it (the player's own games)
    Check,   // its hash is held against the replay being played
    Leave,   // neither: watching, tools
};

struct FramePlan {
    const FrameReadings* readings;  // LiveReadings or ReplayReadings
    void (*drawOver)();             // the counter, the REPLAY mark; or null
    FrameKeeping keeping;
};

// Runs one frame; its report in *report (a best to write is the caller's).
void RunFrame(const ButtonState& buttons, const FramePlan& plan, FrameReport* report);
