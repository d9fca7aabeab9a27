#pragma once
// One step of the game: a frame run from its input record, and what it
// reported. Everything that plays the game (the frame loop, watching a
// replay, the demo, --verify, the tools) runs its frames through here.
#include "game/frame_input.h"

// Clears the back buffer and runs the scene for one frame: the buttons and
// the readings from input, the news and the readings consumed into *report.
void StepGame(const FrameInput& input, FrameReport* report);
// The reset between games (menu Reset, F2): the title again, the best read
// from its file, the love marker looked for; a game in play is abandoned.
void StepReset(FrameReport* report);
// A recorded game as it stood when the iris closed on the press that
// started it: every module at its load-time values but what was carried
// over, then the game set up (reading through readings).
void StartGameFrom(const CarriedOver& carried, const FrameReadings& readings, FrameReport* report);
