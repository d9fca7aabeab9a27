#pragma once
// Watching recorded games in the window: a replay chosen from "Best games...",
// the one the command line names, and the demo on the title. A replay plays
// at the game's own pace with its sounds and music and a REPLAY mark and "press any key";
// any key, button or click gives back the game as it was, to the frame.
#include <string>

#include "input/buttons.h"
#include "replay/replay_format.h"

// Called once before the first frame: the recorder's handler and the area
// its hash leaves out.
void InitReplays();

// Asks for a replay to be played at the start of the next frame.
void RequestReplay(const std::string& path);
// A replay already in memory (a game fetched from the score board): the
// caller reads it into the one slot there is, as a file is read and checked
// (DecodeReplay), then asks for it to play under a name for the messages.
// Null while a replay plays (the slot holds it then).
Replay* ReplaySlot();
void RequestReplayInSlot(const char* name);
void SetReplayToWatchFirst(const char* path);  // --replay FILE
// Reads a replay file as watching it would, and says on standard error why it
// cannot be watched; for a later start that hands the file to the game running.
bool CanWatchReplay(const std::string& path);
// The demo: after DemoIdleMs on the title with no input, the best game plays.
inline constexpr uint32_t DemoIdleMs = 30000;
void SetDemoOnTitle(bool on);

// The frame loop's part, at the top of every frame: plays a requested replay
// or the demo when due. 0 when the quit message came meanwhile. *buttons is
// made afresh afterwards, so the key that ended the replay is not a press.
int RunDueReplay(ButtonState* buttons);
