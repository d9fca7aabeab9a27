// game-probe: figures of the whole program that a microbenchmark cannot give,
// measured headless (dummy video, fake clock, scripted keys) through the
// real frame loop, and printed as "name value" lines for the performance report:
//
//   key_latency_frames    presentations from a lane key being pumped to the
//                         first one showing its dart (the worst of all trials)
//   allocs_per_frame      allocations in the worst frame once two rounds are over
//                         (the frames that end a round and load the next are left out)
//   allocs_per_click      allocations over many music clicks, per click
//   allocs_per_block      allocations over many 512-frame audio blocks, per block
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/startup.h"
#include "app/window/message_queue.h"
#include "app/window/window_messages.h"
#include "game/lanes.h"
#include "game/scene.h"
#include "graphics/display.h"
#include "music/music.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "sound/mixer.h"
#include "sound/sound_effects.h"
#include "testing/alloc_counter.h"
#include "testing/environment.h"
#include "testing/temp_folder.h"

namespace {
struct Probe {
    uint32_t now = 100000;
    WindowMessage pending[8];
    uint32_t due[8];
    int count = 0;
    uint32_t rng = 99;

    long presentations = 0;
    int lane = -1;       // the lane of the trial under way
    long pumpedAt = -1;  // presentations when its key was pumped
    int trials = 0, worstLatency = 0;
    long frames = 0, roundsDone = 0;
    int64_t lastAllocations = 0;
    int64_t worstFrameAllocations = 0;
    long allocatingFrames = 0;
    long measuredFrames = 0;
    FadeState lastFade = FadeIn;
};
Probe probe;

void Post(uint32_t delay, uint32_t message, uint32_t wParam) {
    if (probe.count == 8) return;
    probe.pending[probe.count] = {message, wParam, 0};
    probe.due[probe.count++] = probe.now + delay;
}

uint32_t Dice() {
    probe.rng = probe.rng * 1103515245u + 12345u;
    return probe.rng >> 16;
}

void EndOfFrame();

// Every presentation: does it show the dart of the trial? Then the player's
// next move.
void Presented() {
    ++probe.presentations;
    if (probe.lane >= 0 && probe.pumpedAt >= 0 && darts[probe.lane].thrown) {
        const int latency = static_cast<int>(probe.presentations - probe.pumpedAt);
        if (latency > probe.worstLatency) probe.worstLatency = latency;
        ++probe.trials;
        probe.lane = -1;
        probe.pumpedAt = -1;
    }
    if (frameClock.slotStart != 0) EndOfFrame();  // the logo is not a frame
}

// The end of every frame: allocations, then the player's next move.
void EndOfFrame() {
    ++probe.frames;
    const int64_t total = allocCounter.allocations.load();
    const bool transition = probe.lastFade == FadeOut && sceneFlow.fadeState == FadeIn;
    if (transition) ++probe.roundsDone;
    if (probe.roundsDone >= 2 && !transition) {
        const int64_t made = total - probe.lastAllocations;
        if (made > probe.worstFrameAllocations) probe.worstFrameAllocations = made;
        if (made > 0) ++probe.allocatingFrames;
        ++probe.measuredFrames;
    }
    probe.lastAllocations = total;
    probe.lastFade = sceneFlow.fadeState;

    if (probe.frames > 40000 || probe.trials >= 30) {
        Post(0, MsgClose, 0);
        return;
    }
    if (probe.lane >= 0 || !sceneFlow.inputEnabled) return;
    if (sceneFlow.scene != ScenePlay || IsRoundComplete()) {
        if (Dice() % 20 == 0) {
            Post(0, MsgKeyDown, VkSpace);
            Post(30, MsgKeyUp, VkSpace);
        }
        return;
    }
    for (int i = 0; i < LaneCount; ++i) {
        if (darts[i].thrown || lanes[i].state != LaneFalling) continue;
        // The key comes at any moment of the slot.
        probe.lane = i;
        Post(Dice() % FrameMs, MsgKeyDown, Vk0 + 1 + static_cast<uint32_t>(i));
        Post(FrameMs + 20, MsgKeyUp, Vk0 + 1 + static_cast<uint32_t>(i));
        return;
    }
}

int Earliest() {
    int best = -1;
    for (int i = 0; i < probe.count; ++i)
        if (best < 0 || static_cast<int32_t>(probe.due[i] - probe.due[best]) < 0) best = i;
    return best;
}
bool Peek() {
    const int i = Earliest();
    return i >= 0 && static_cast<int32_t>(probe.due[i] - probe.now) <= 0;
}
bool Get(WindowMessage* out) {
    const int i = Earliest();
    if (i < 0) return false;
    if (static_cast<int32_t>(probe.due[i] - probe.now) > 0) probe.now = probe.due[i];
    *out = probe.pending[i];
    probe.pending[i] = probe.pending[probe.count - 1];
    probe.due[i] = probe.due[--probe.count];
    if (out->message == MsgKeyDown && probe.lane >= 0 && out->wParam == Vk0 + 1 + probe.lane)
        probe.pumpedAt = probe.presentations;
    return true;
}
void Wait(uint32_t ms) {
    uint32_t until = probe.now + ms;
    const int i = Earliest();
    if (i >= 0 && static_cast<int32_t>(probe.due[i] - until) < 0 &&
        static_cast<int32_t>(probe.due[i] - probe.now) >= 0)
        until = probe.due[i];
    probe.now = until;
}
uint32_t Tick() {
    return probe.now;
}
void Sleep(uint32_t ms) {
    probe.now += ms;
}

// The music and 25 sounding buffers mixed in 512-frame blocks on an offline device.
void MeasureAudio(double* perClick, double* perBlock) {
    constexpr int Rate = 48000, Block = 512, Blocks = 2000;
    InitMusic(OpenOfflineSoundDevice(Rate));
    LoadSongResource("TOBBLE");
    std::vector<unsigned char> effect(17640, 200);
    for (int i = 0; i < 9; ++i) {
        SoundBuffer b = CreateSoundBuffer({1, 8, 22050}, effect.data(), effect.size());
        PlaySoundBuffer(b, true);
    }
    StartMusic();
    std::vector<float> out(2 * Block);
    MixFrames(out.data(), Block);  // the first click sets the voices going
    const int64_t before = allocCounter.allocations.load();
    for (int i = 0; i < Blocks; ++i) MixFrames(out.data(), Block);
    const double made = static_cast<double>(allocCounter.allocations.load() - before);
    const double clicks = Blocks * Block * 1000.0 / Rate / 128.0;  // the built-in song's click
    *perClick = made / clicks;
    *perBlock = made / Blocks;
    StopMusic();
    EndMusic();
}
}  // namespace

int main() {
    SetEnv("SDL_VIDEODRIVER", "dummy");
    SetEnv("SDL_AUDIODRIVER", "dummy");
    const TempFolder temp;  // the current folder, for Best.dat, until the probe ends
    const std::string folder = temp.path().string();
    SetProgramFolderForTesting(folder);
    SetEnv("XDG_RUNTIME_DIR", folder.c_str());
    SetResourceTable(BuiltinResources());
    if (!CountSdlAllocations()) return 1;

    static const ClockHooks clock{Tick, Sleep, nullptr};
    static const MessageSourceHooks source{Peek, Get, Wait};
    SetClockHooks(&clock);
    SetMessageSourceHooks(&source);
    SetPresentObserver(Presented);
    const int status = RunProgram();
    SetPresentObserver(nullptr);
    SetMessageSourceHooks(nullptr);
    SetClockHooks(nullptr);

    double perClick = 0, perBlock = 0;
    MeasureAudio(&perClick, &perBlock);

    std::printf("key_latency_frames %d\n", probe.worstLatency);
    std::printf("key_latency_trials %d\n", probe.trials);
    std::printf("allocs_per_frame %lld\n", static_cast<long long>(probe.worstFrameAllocations));
    std::printf("allocs_frames_measured %ld\n", probe.measuredFrames);
    std::printf("allocs_frames_allocating %ld\n", probe.allocatingFrames);
    std::printf("allocs_per_click %.3f\n", perClick);
    std::printf("allocs_per_block %.3f\n", perBlock);
    return status == ExitOk && probe.trials > 0 ? 0 : 1;
}
