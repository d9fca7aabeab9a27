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

// The same in two steps, for a verifier that makes the back buffer and the
// pictures once and plays each replay in a copy of itself (--verify-each):
// the set-up, false with the reason on standard error; then one replay on
// it, with the lines and status of VerifyReplayFile. The set-up holds for
// one replay: the play lets the back buffer go at its end.
bool PrepareVerification();
int VerifyPreparedReplay(const char* path);
