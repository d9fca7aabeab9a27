#pragma once
// tobble --verify FILE: the replay played with no window and no sound, as
// fast as it goes. Prints "score S frames F hash H" on standard output and
// returns 0 when the game ends with its recorded score and hash, 1 when it
// does not (a second line names the first frame that differs), 2 when FILE
// is not a readable replay of this format (the reason on standard error).
inline constexpr int ExitReplayDiffers = 1;
inline constexpr int ExitNotAReplay = 2;

// The resource table must be set.
int VerifyReplayFile(const char* path);
