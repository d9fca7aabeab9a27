#pragma once
// tobble --verify-each: a verifier that starts once. It makes what --verify
// needs (the back buffer, the pictures) and then reads requests from its
// standard input, one replay file's path a line (at most 4096 bytes). Each
// is played by a fork of that ready state, so every replay starts from the
// same bytes a fresh `tobble --verify FILE` would and none can touch the
// next. The answer to each request, on standard output:
//
//   out N\n <N bytes: what --verify FILE printed on standard output>
//   err N\n <N bytes: what it printed on standard error>
//   exit S\n   (its exit status)   or   signal S\n   (the signal that ended it)
//
// Each capture is kept to its first 64 KiB. Processor time: each replay's
// fork gets the soft RLIMIT_CPU the verifier was started with; the verifier
// itself may use up to its hard limit. The end of standard input ends it
// with 0; a start-up that fails, or a system that does not offer the mode,
// ends it with 2 (the reason on standard error).
#include <cstddef>

inline constexpr size_t VerifyEachLongestRequest = 4096;
inline constexpr size_t VerifyEachLongestCapture = 64 * 1024;

// The resource table must be set.
int VerifyEachReplay();
