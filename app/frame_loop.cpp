#include "app/frame_loop.h"

#include "app/asset_loader.h"
#include "game/best_score.h"
#include "game/frame_step.h"
#include "game/game_state.h"
#include "game/numbers.h"
#include "graphics/rect.h"
#include "input/buttons.h"
#include "music/music.h"
#include "online/board_client.h"
#include "platform/log.h"
#include "replay/frame_run.h"
#include "replay/replay_record.h"
#include "replay/replay_tiles.h"

namespace {
int32_t resetRequest = 0;
struct SeededStart {
    bool due;
    uint32_t randomState;
};
SeededStart seededStart{};
void (*frameObserver)(FrameMoment) = nullptr;
BeforeFrame beforeFrame = nullptr;

constexpr int32_t FpsX = 640 - 16;
constexpr int32_t FpsY = 3;
constexpr uint32_t FpsDigits = 2;
// Replays leave the counter's corner out of their hash.
static_assert(FpsX == ReplayUnhashedArea.left && FpsY == ReplayUnhashedArea.top);

// The player's own frames: read from the world, recorded.
constexpr FramePlan LivePlan{&LiveReadings, DrawFrameCounter, FrameKeeping::Record};
FrameReport report;  // the last frame's

// The title again; the game in play, if any, is no longer recorded.
void ResetLiveGame() {
    StepReset(&report);
    RecordFrame(nullptr, report);
}

// The game begins as the title's iris would close on space, with the
// requested random state in what it carries over from the title.
void StartSeededGame(const ButtonState& buttons) {
    CarriedOver carried = TakeCarriedOver();
    carried.randomState = seededStart.randomState;
    StartGameFrom(carried, LiveReadings, &report);
    RecordFrame(&buttons, report);
    StartMusic();
}
}  // namespace

void InitFrameLoop() {
    resetRequest = 0;
    seededStart = SeededStart{};
    frameClock = FrameClock{};
    fpsCounter = FpsCounter{1, 0, 0, 0};
}

void SetFrameObserver(void (*observer)(FrameMoment moment)) {
    frameObserver = observer;
}

void SetBeforeFrame(BeforeFrame hook) {
    beforeFrame = hook;
}

void ObserveFrame(FrameMoment moment) {
    if (frameObserver) frameObserver(moment);
}

void RequestReset(int value) {
    resetRequest = value;
}

int IsResetRequested() {
    return resetRequest;
}

void RequestGameFrom(uint32_t randomState) {
    seededStart = SeededStart{true, randomState};
    RequestReset(1);
}

void DrawFrameCounter() {
    DrawNumber(ScreenRect, FpsX, FpsY, CountFps(), FpsDigits);
}

int RunGame(WindowHandle) {
    if (!LoadGameAssets()) return 0;
    ResetLiveGame();
    DebugLog("first game frame\n");  // start-up time is measured to this line
    while (RunFrames()) {
    }
    return 1;
}

int RunFrames() {
    RequestReset(0);  // a request made before the loop started is dropped
    SetDefaultKeys();
    ButtonState buttons;
    InitButtonState(&buttons);  // keys already down never count as newly pressed
    if (seededStart.due) {
        seededStart.due = false;
        StartSeededGame(buttons);
    }
    for (;;) {
        if (beforeFrame && !beforeFrame(&buttons)) return 0;
        if (PauseScreen()) return 0;
        BoardPoll();  // what the score board's sender finished; never waits
        if (IsResetRequested()) {
            ResetLiveGame();
            return 1;
        }
        buttons.held = ReadButtons();
        UpdateButtonState(&buttons);
        ObserveFrame(FrameMoment::ComposeStart);
        RunFrame(buttons, LivePlan, &report);
        // A replay never gets here: only the player's own games write the best.
        if (report.bestToWrite) WriteBestScoreFile(report.bestScore, report.bestMultiplier);
        ObserveFrame(FrameMoment::ComposeEnd);
        if (!WaitForNextFrame()) return 0;
    }
}
