/*
 * Pushes keys chosen by frame number into SDL's event queue and hashes the game's state along the
 * way. Everything works on one shared play object: StartScriptedPlay resets it, then
 * PlayScriptedFrame hashes the state, asks the source for keys, pushes them and counts the frame.
 * The hash comes before the keys, so a key shows in the digest from a later frame on.
 * PrintScriptedPlay reads the totals out.
 */
#include "bench/scripted_keys.h"

#include <SDL.h>

#include "game/scene.h"
#include "game/scores.h"

namespace {
constexpr int64_t StepFrames = 35;  // 455 ms at 13 ms a frame
constexpr int64_t HeldFrames = 4;
constexpr char Cycle[] = {'1', ' ', '2', ' ', '3', ' '};
// Runs end when they are told to, so the digest is kept at whole checkpoints.
constexpr int64_t CheckpointFrames = 512;

struct Play {
    ScriptedKeySource source = CyclingKeys;
    int64_t frames = 0;
    int64_t keys = 0;
    uint64_t digest = 1469598103934665603ull;  // FNV-1a over the frames' state
    int64_t checkpoint = 0;                    // frames the kept digest covers
    uint64_t kept = 0;
};
Play play;

void Mix(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    // Low byte first by shifting, so the digest does not depend on the machine's byte order.
    for (int shift = 0; shift < 32; shift += 8) {
        play.digest ^= (bits >> shift) & 0xFFu;
        play.digest *= 1099511628211ull;
    }
}

void Put(const ScriptedKey& key) {
    SDL_Event event{};
    event.type = key.down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = key.down ? SDL_PRESSED : SDL_RELEASED;
    event.key.timestamp = SDL_GetTicks();
    if (SDL_Window* focus = SDL_GetKeyboardFocus()) event.key.windowID = SDL_GetWindowID(focus);
    event.key.keysym.sym = static_cast<SDL_Keycode>(key.key);
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    // SDL_PushEvent returns 1 only for an event that was queued; a filtered or failed one is not
    // counted.
    if (SDL_PushEvent(&event) == 1) ++play.keys;
}
}  // namespace

int CyclingKeys(int64_t frame, ScriptedKey* out, int capacity) {
    if (capacity < 1) return 0;
    // Frame 35 gives step 1, so space goes down, and it comes up at frame 39; frame 210 gives step
    // 6, which wraps to '1'.
    const int64_t step = frame / StepFrames;
    const char key = Cycle[step % static_cast<int64_t>(sizeof Cycle)];
    switch (frame % StepFrames) {
        case 0:
            out[0] = {key, true};
            return 1;
        case HeldFrames:
            out[0] = {key, false};
            return 1;
        default:
            return 0;
    }
}

void SetScriptedKeySource(ScriptedKeySource source) {
    play.source = source ? source : CyclingKeys;
}

void StartScriptedPlay() {
    // The source survives the reset, so it may be set before the start.
    play = Play{play.source};
}

int ScriptedLocalSeconds() {
    return 0;
}

void PlayScriptedFrame() {
    // The state this frame starts from: what the keys so far have made of the game.
    Mix(sceneFlow.scene);
    Mix(sceneFlow.fadeState);
    Mix(sceneFlow.fadeStep);
    Mix(sceneFlow.roundIndex);
    Mix(scores.shownScore);
    Mix(scores.totalScore);
    ScriptedKey keys[8];
    const int count = play.source(play.frames, keys, 8);
    for (int i = 0; i < count; ++i) Put(keys[i]);
    ++play.frames;
    // After 1300 frames the kept digest covers 1024; before frame 512 both figures are still 0.
    if (play.frames % CheckpointFrames == 0) {
        play.checkpoint = play.frames;
        play.kept = play.digest;
    }
}

void PrintScriptedPlay(std::FILE* out, const char* prefix) {
    std::fprintf(out, "%s_frames %lld\n", prefix, static_cast<long long>(play.frames));
    std::fprintf(out, "%s_keys %lld\n", prefix, static_cast<long long>(play.keys));
    std::fprintf(out, "%s_digest_frames %lld\n", prefix, static_cast<long long>(play.checkpoint));
    std::fprintf(out, "%s_digest %016llx\n", prefix, static_cast<unsigned long long>(play.kept));
}
