#pragma once
// A replay's hashes made again for a format: its recorded game (start,
// buttons, readings) played through the game as `tobble --verify` plays it,
// and every frame's check byte, the checkpoints and the game's hash written
// in that format's hash. The tool that brings kept replays to this build's
// format (tests/app/replay_rehash.cpp) and the verification probe
// (bench/verify_probe.cpp, which makes a twin of each kept game in the other
// format) share it. The resource table must be set.
#include <cstdint>
#include <string>

#include "replay/replay_format.h"

// False, with the reason in *why and the replay's hashes left as they were,
// when the display cannot be made or the game does not end at its recorded
// frame and score.
bool RehashReplay(Replay* replay, uint32_t format, std::string* why);
