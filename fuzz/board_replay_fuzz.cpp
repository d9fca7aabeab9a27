// The score board's own reading of a replay before it queues one, beside
// the game's reader: it must refuse or accept without crashing or reading
// past its input, and a file the game reads whole must be read by the board
// for the same version, frames and claim (the board refuses more, never
// less: the game's verification refuses what is left).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/replay_header.h"
#include "replay/replay_format.h"

namespace {
Replay replay;  // a megabyte and more: made once, never on the stack
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReplayHeader header;
    const std::string refused = ReadReplayHeader(data, size, &header);
    if (DecodeReplay(data, size, &replay, false) != ReplayFault::None) return 0;
    if (size > BoardReplayLimit || replay.frames > BoardFrameLimit) {
        if (refused.empty()) __builtin_trap();
        return 0;
    }
    if (!refused.empty() || header.format != replay.format || header.version != replay.version ||
        header.frames != replay.frames || header.claimedScore != replay.finalScore ||
        header.claimedHash != replay.hash || header.finishedAt != replay.finishedAt ||
        header.randomState != replay.start.randomState)
        __builtin_trap();
    return 0;
}
