// Feeds arbitrary bytes to the replay reader: it must refuse or accept
// without crashing, reading past its input or allocating beyond it, and what
// it accepts must write back to the very bytes it came from.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "replay/replay_format.h"

namespace {
Replay replay;  // a megabyte and more: made once, never on the stack
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool checkVersion : {true, false}) {
        const ReplayFault fault = DecodeReplay(data, size, &replay, checkVersion);
        if (fault != ReplayFault::None) continue;
        if (replay.frames == 0 || replay.frames > ReplayFrameLimit) __builtin_trap();
        const std::vector<unsigned char> again = EncodeReplay(replay);
        if (again.size() != size || std::memcmp(again.data(), data, size) != 0) __builtin_trap();
    }
    return 0;
}
