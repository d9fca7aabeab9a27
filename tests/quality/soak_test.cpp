// Two hours of play in one run of the whole program: start-up, the real frame
// loop with the dummy video and audio drivers, the built-in assets, the music,
// and a scripted player who throws darts, ends rounds, pauses, resets and
// toggles the LOVE marker, on a fake clock that also wraps past 2^32.
//
// After every frame the game's records must be in range and the lanes may
// only move forward within a round; once the first game is over, frames
// allocate nothing and the heap never grows.
//
// TOBBLE_SOAK_FRAMES sets the length; the default (about 22 minutes of play)
// keeps the normal suite quick, the sanitizer gate runs the full two hours.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#ifndef O_CLOEXEC
#define O_CLOEXEC 0  // Windows: no handle is inherited unless asked for
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "app/frame_loop.h"
#include "app/startup.h"
#include "app/window/message_queue.h"
#include "app/window/window_messages.h"
#include "game/best_score.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/scene.h"
#include "game/scores.h"
#include "graphics/display.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "testing/alloc_counter.h"
#include "testing/environment.h"
#include "testing/temp_folder.h"

namespace {
constexpr long DefaultFrames = 100000;

// xorshift32: the player's dice, the same every run.
struct Dice {
    uint32_t state = 0x2545F491u;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    bool OneIn(uint32_t n) { return Next() % n == 0; }
    uint32_t Below(uint32_t n) { return Next() % n; }
};

struct Pending {
    uint32_t at;
    WindowMessage message;
};

// The player, the clock and the queue, in fixed arrays: nothing here allocates.
struct Soak {
    uint32_t now = 0;
    Pending queue[32];
    int head = 0, count = 0;
    uint32_t release[8];  // keys to let go of at the end of the next frame
    int releases = 0;
    Dice dice;

    long frames = 0, target = 0;
    bool closing = false;
    int pauseFrames = 0;  // > 0 while Escape is held on the pause screen
    int skill = 3;        // frames a falling seal is left before the dart goes (roughly)
    bool love = false;    // the LOVE marker is in the program folder
    bool loveAtReset = false;
    char lovePath[512] = {};

    // What the checks saw.
    long failures = 0;
    char firstFailure[256] = {};
    bool firstGameOver = false;
    int64_t liveAfterFirstGame = 0;
    int64_t lastAllocations = 0;
    long allocatingFrames = 0;  // frames that allocated outside the two above
    long checkedFrames = 0;
    long resets = 0, pauses = 0, games = 0, loveGames = 0, guestFrames = 0, stalls = 0;
    int maxDrops = 0;
    int32_t bestSeen = 0;
    LaneState laneSeen[LaneCount] = {};
    Scene lastScene = SceneTitle;
    FadeState lastFade = FadeIn;
    int32_t lastInputEnabled = 1;
};
Soak soak;

void Fail(const char* what, long value) {
    if (soak.failures++ == 0)
        std::snprintf(soak.firstFailure, sizeof soak.firstFailure, "frame %ld: %s (%ld)",
                      soak.frames, what, value);
}

void Post(uint32_t delay, uint32_t message, uint32_t wParam = 0) {
    if (soak.count == 32) return;
    soak.queue[(soak.head + soak.count++) % 32] = {soak.now + delay, {message, wParam, 0}};
}
void Tap(uint32_t key) {
    Post(0, MsgKeyDown, key);
    if (soak.releases < 8) soak.release[soak.releases++] = key;
}

bool Due() {
    return soak.count > 0 && static_cast<int32_t>(soak.queue[soak.head].at - soak.now) <= 0;
}

// A lane moves Hanging -> Falling -> Safe or Out, or Hanging -> Hit; only a
// fresh round (every lane hanging, no dart out) starts it over.
void CheckLanes() {
    bool fresh = true;
    for (int i = 0; i < LaneCount; ++i)
        fresh = fresh && lanes[i].state == LaneHanging && !darts[i].thrown;
    for (int i = 0; i < LaneCount; ++i) {
        const LaneState was = soak.laneSeen[i], is = lanes[i].state;
        const bool forward = was == is || (was == LaneHanging && is == LaneFalling) ||
                             (was == LaneHanging && is == LaneHit) ||
                             (was == LaneFalling && (is == LaneSafe || is == LaneOut));
        if (!forward && !(fresh && is == LaneHanging)) Fail("lane moved backwards", i);
        soak.laneSeen[i] = is;
        if (lanes[i].guest && soak.bestSeen < GuestFromBest)
            Fail("guest below 1400", soak.bestSeen);
    }
}

void CheckRecords() {
    auto inRound = [](int32_t s) { return s >= -24 && s <= 600; };
    if (!inRound(scores.shownScore)) Fail("shown score", scores.shownScore);
    int32_t sum = 0;
    for (int32_t s : scores.roundScores) {
        if (!inRound(s)) Fail("round score", s);
        sum += s;
    }
    if (scores.totalScore != sum || scores.totalScore > 1800) Fail("total", scores.totalScore);
    if (sceneFlow.roundIndex < 0 || sceneFlow.roundIndex > 2) Fail("round", sceneFlow.roundIndex);
    if (sceneFlow.fadeStep < 0 || sceneFlow.fadeStep > 24) Fail("fade step", sceneFlow.fadeStep);
    int drops = 0;
    for (const Particle& p : ParticlePool) {
        if (p.active != 0 && p.active != 1) Fail("drop flag", p.active);
        drops += p.active;
    }
    if (drops > ParticleCount) Fail("drops", drops);
    if (drops > soak.maxDrops) soak.maxDrops = drops;
    if (scores.bestScore < soak.bestSeen) Fail("best went down", scores.bestScore);
    soak.bestSeen = scores.bestScore;
    if (sceneFlow.loveMode != (soak.loveAtReset ? 1 : 0)) Fail("love mode", sceneFlow.loveMode);
    CheckLanes();
}

// The first frame after ResetGame, the frame whose closed iris ended a round
// (the best-score file may be written, the next background loaded) and the
// frame that finished a game (its replay is written) open files and build
// their names: they may allocate, as long as they give it back. No other
// frame allocates at all.
bool FrameMayAllocate() {
    const bool afterReset =
        sceneFlow.scene == SceneTitle && sceneFlow.fadeState == FadeIn && sceneFlow.fadeStep == 1;
    const bool transition = soak.lastFade == FadeOut && sceneFlow.fadeState == FadeIn;
    // The frame whose final results have just opened writes the game's replay.
    const bool gameKept =
        sceneFlow.scene == SceneFinalResult && sceneFlow.inputEnabled && !soak.lastInputEnabled;
    return afterReset || transition || gameKept;
}

void CheckAllocations() {
    const int64_t total = allocCounter.allocations.load();
    const int64_t made = total - soak.lastAllocations;
    soak.lastAllocations = total;
    if (!soak.firstGameOver) return;
    ++soak.checkedFrames;
    const int64_t live = allocCounter.live.load();
    if (live > soak.liveAfterFirstGame) Fail("the heap grew", static_cast<long>(live));
    if (made != 0 && !FrameMayAllocate()) {
        ++soak.allocatingFrames;
        Fail("a frame allocated", static_cast<long>(made));
    }
}

void SetLove(bool on) {
    soak.love = on;
    if (on)
        close(open(soak.lovePath, O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    else
        unlink(soak.lovePath);
}

// The player's move for the next frame.
void Play() {
    if (soak.pauseFrames > 0) {
        if (--soak.pauseFrames == 0) {
            Post(0, MsgKeyUp, VkEscape);
            if (soak.dice.OneIn(3)) {
                SetLove(soak.dice.OneIn(2));  // read again by the reset
                Tap(VkF2);
            } else {
                Tap(VkF1);
            }
        }
        return;
    }
    if (soak.dice.OneIn(4000)) {
        soak.pauseFrames = 2 + static_cast<int>(soak.dice.Below(60));
        Post(0, MsgKeyDown, VkEscape);
        ++soak.pauses;
        return;
    }
    if (soak.dice.OneIn(30000)) {
        SetLove(!soak.love);
        Post(0, MsgCommand, CommandReset);
        return;
    }
    if (soak.dice.OneIn(25000)) {  // the window loses the focus for a while: a stall
        Post(0, MsgActivate, ActivateInactive);
        Post(100 + soak.dice.Below(3000), MsgActivate, ActivateActive);
        ++soak.stalls;
        return;
    }
    if (sceneFlow.scene == SceneTitle) {
        if (soak.dice.OneIn(50)) Tap(VkSpace);
        return;
    }
    if (!sceneFlow.inputEnabled) return;
    if (IsRoundComplete()) {
        if (soak.dice.OneIn(20)) Tap(VkSpace);
        return;
    }
    if (sceneFlow.scene != ScenePlay) return;
    for (int i = 0; i < LaneCount; ++i) {
        if (darts[i].thrown) continue;
        const bool keypad = soak.dice.OneIn(2);
        const uint32_t key = (keypad ? VkNumpad0 : Vk0) + 1 + static_cast<uint32_t>(i);
        if (lanes[i].state == LaneFalling && soak.dice.OneIn(static_cast<uint32_t>(soak.skill)))
            Tap(key);
        else if (lanes[i].state == LaneHanging && soak.dice.OneIn(3000))
            Tap(key);  // too early: the dart strikes the seal
    }
}

// Runs after every frame has been presented (the start-up logo's
// presentation, before the frame clock has started, is not a frame).
void EndOfFrame() {
    if (frameClock.slotStart == 0) return;
    ++soak.frames;
    for (int i = 0; i < soak.releases; ++i) Post(0, MsgKeyUp, soak.release[i]);
    soak.releases = 0;

    if (sceneFlow.scene == SceneTitle && sceneFlow.fadeStep == 1 && sceneFlow.fadeState == FadeIn) {
        ++soak.resets;
        soak.loveAtReset = soak.love;
    }
    CheckRecords();
    CheckAllocations();
    for (const Lane& lane : lanes) soak.guestFrames += lane.guest;
    if (soak.lastScene != SceneFinalResult && sceneFlow.scene == SceneFinalResult) {
        ++soak.games;
        soak.loveGames += sceneFlow.loveMode;
        // A few sharp games first, so the best passes 1400; then any kind of player.
        soak.skill = soak.games < 3 ? 1 : 1 + static_cast<int>(soak.dice.Below(12));
        if (!soak.firstGameOver) {
            soak.firstGameOver = true;
            soak.liveAfterFirstGame = allocCounter.live.load();
        }
    }
    soak.lastScene = sceneFlow.scene;
    soak.lastFade = sceneFlow.fadeState;
    soak.lastInputEnabled = sceneFlow.inputEnabled;

    if (soak.frames >= soak.target) {
        if (!soak.closing) Post(0, MsgClose);
        soak.closing = true;
        return;
    }
    Play();
}

// The hooks: ticks, sleeps and waits move the fake clock.
uint32_t Tick() {
    return soak.now;
}
void Sleep(uint32_t ms) {
    soak.now += ms;
}
int LocalSeconds() {
    return static_cast<int>(soak.now / 1000 % 60);
}
bool Peek() {
    return Due();
}
bool Get(WindowMessage* out) {
    if (soak.count == 0) return false;  // nothing will ever come: quit
    Pending p = soak.queue[soak.head];
    soak.head = (soak.head + 1) % 32;
    --soak.count;
    if (static_cast<int32_t>(p.at - soak.now) > 0) soak.now = p.at;  // blocked until it came
    if (p.message.message == MsgQuit) return false;
    *out = p.message;
    return true;
}
void Wait(uint32_t ms) {
    uint32_t until = soak.now + ms;
    if (soak.count > 0 && static_cast<int32_t>(soak.queue[soak.head].at - until) < 0 &&
        static_cast<int32_t>(soak.queue[soak.head].at - soak.now) >= 0)
        until = soak.queue[soak.head].at;
    soak.now = until;
}

long FramesToPlay() {
    const char* asked = std::getenv("TOBBLE_SOAK_FRAMES");
    long n = asked ? std::atol(asked) : 0;
    return n > 0 ? n : DefaultFrames;
}

TEST(SoakTest, TwoHoursOfPlayKeepEveryRecordInRangeAndAllocateNothing) {
    std::optional<TempFolder> temp(std::in_place);  // Best.dat goes here
    const std::string folder = temp->path().string();
    SetProgramFolderForTesting(folder);
    SetEnv("XDG_RUNTIME_DIR", folder.c_str());  // the instance guard's files too
    std::snprintf(soak.lovePath, sizeof soak.lovePath, "%s/LOVE", folder.c_str());
    ASSERT_EQ(CountSdlAllocations(), 1);

    soak.target = FramesToPlay();
    soak.now = 0u - 3600u * 1000u;  // the tick wraps an hour in
    static const ClockHooks clock{Tick, Sleep, LocalSeconds};
    static const MessageSourceHooks source{Peek, Get, Wait};
    SetClockHooks(&clock);
    SetMessageSourceHooks(&source);
    SetPresentObserver(EndOfFrame);
    SetResourceTable(BuiltinResources());

    const int status = RunProgram();

    SetPresentObserver(nullptr);
    SetMessageSourceHooks(nullptr);
    SetClockHooks(nullptr);
    SetProgramFolderForTesting("");
    const int32_t bestOnDisk = ReadBestScore();
    temp.reset();

    EXPECT_EQ(status, ExitOk);
    EXPECT_EQ(soak.failures, 0) << soak.firstFailure;
    EXPECT_GE(soak.frames, soak.target);
    EXPECT_GT(soak.checkedFrames, soak.target / 2) << "the first game took too long";
    EXPECT_EQ(soak.allocatingFrames, 0);
    EXPECT_EQ(bestOnDisk, soak.bestSeen);
    // The player did all there is to do.
    EXPECT_GE(soak.bestSeen, GuestFromBest);
    EXPECT_GT(soak.guestFrames, 0);
    EXPECT_GT(soak.games, 5);
    EXPECT_GT(soak.loveGames, 0);
    EXPECT_LT(soak.loveGames, soak.games);
    EXPECT_GT(soak.pauses, 5);
    EXPECT_GT(soak.resets, 3);
    EXPECT_GT(soak.maxDrops, 0);
    std::printf(
        "soak: %ld frames, %ld games (%ld with tears), %ld resets, %ld pauses, "
        "%ld stalls, best %d\n",
        soak.frames, soak.games, soak.loveGames, soak.resets, soak.pauses, soak.stalls,
        soak.bestSeen);
}
}  // namespace
