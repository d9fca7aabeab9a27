#pragma once
// The benchmarks' player: the same keys at the same game frames every run,
// so paired runs play the same games and draw the same frames. Keys are put
// into SDL's queue as the window system's key events, at the start of a game
// frame's composing, so the frame loop's wait hands them to the game before
// the next frame, whatever the machine's timing; the game's random numbers,
// which draw on the local time's seconds, are given fixed seconds.
//
// Where the keys come from is a source. The built-in one throws 1, space, 2,
// space, 3, space, one every 35 frames (455 ms), each held for 4 frames,
// through whole games over and over. A recorded game's input is another
// source: SetScriptedKeySource takes any function of the frame.
#include <cstdint>
#include <cstdio>

struct ScriptedKey {
    char key;  // '1', '2', '3' or ' ' (SDL's keycode for it)
    bool down;
};
// The keys going down or up at game frame frame (0: the first game frame);
// at most capacity of them written to out, the count returned.
using ScriptedKeySource = int (*)(int64_t frame, ScriptedKey* out, int capacity);
int CyclingKeys(int64_t frame, ScriptedKey* out, int capacity);
void SetScriptedKeySource(ScriptedKeySource source);  // null: CyclingKeys

// Counts from the next game frame; before RunProgram.
void StartScriptedPlay();
// The local time's seconds while the player plays, for ClockHooks::localSeconds.
int ScriptedLocalSeconds();
// Call at FrameMoment::ComposeStart of every game frame.
void PlayScriptedFrame();
// Prints "<prefix>_frames" and "<prefix>_keys" (game frames played, keys put
// in), and "<prefix>_digest" over the first "<prefix>_digest_frames" frames
// (the last whole multiple of 512): a digest of the scene and the scores at
// every one of them, the same for any two runs that played the same games.
void PrintScriptedPlay(std::FILE* out, const char* prefix);
