#include "app/frame_loop.h"

#include "app/asset_loader.h"
#include "game/numbers.h"
#include "game/scene.h"
#include "graphics/drawing.h"
#include "graphics/rect.h"
#include "input/buttons.h"
#include "platform/log.h"
#include "replay/replay_record.h"

namespace {
int32_t resetRequest = 0;
void (*frameObserver)(FrameMoment) = nullptr;
BeforeFrame beforeFrame = nullptr;

constexpr int32_t FpsX = 640 - 16;
constexpr int32_t FpsY = 3;
constexpr uint32_t FpsDigits = 2;
// Replays leave the counter's corner out of their hash.
static_assert(FpsX == ReplayUnhashedArea.left && FpsY == ReplayUnhashedArea.top);
}  // namespace

void InitFrameLoop() {
    resetRequest = 0;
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

int RunGame(WindowHandle) {
    if (!LoadGameAssets()) return 0;
    ResetGame();
    DebugLog("first game frame\n");  // start-up time is measured to this line
    while (RunFrames()) {
    }
    return 1;
}

int RunFrames() {
    const uint32_t black = MakeDisplayColour(0x000000);
    RequestReset(0);  // a request made before the loop started is dropped
    SetDefaultKeys();
    ButtonState buttons;
    InitButtonState(&buttons);  // keys already down never count as newly pressed
    for (;;) {
        if (beforeFrame && !beforeFrame(&buttons)) return 0;
        if (PauseScreen()) return 0;
        if (IsResetRequested()) {
            ResetGame();
            return 1;
        }
        buttons.held = ReadButtons();
        UpdateButtonState(&buttons);
        RecordFrameButtons(&buttons);
        ObserveFrame(FrameMoment::ComposeStart);
        FillBackBuffer(ScreenRect, black);
        GameFrame(&buttons);
        DrawNumber(ScreenRect, FpsX, FpsY, CountFps(), FpsDigits);
        // What is left of the clear goes in now rather than at the deadline.
        SettleBackBuffer();
        RecordFrameDone();
        ObserveFrame(FrameMoment::ComposeEnd);
        if (!WaitForNextFrame()) return 0;
    }
}
