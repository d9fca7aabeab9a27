#include "app/frame_loop.h"
#include "game/asset_slots.h"
#include "game/picture_layout.h"
#include "graphics/drawing.h"
#include "graphics/frame_mark.h"
#include "graphics/rect.h"
#include "input/gamepad.h"
#include "input/keys.h"
#include "input/messages.h"

namespace {
bool pauseRequested = false;

// F1 goes on, F2 resets, Escape quits; when several are new in one frame the
// first of that order wins. -1 while none is.
int PauseChoice() {
    if (GetKeyTrigger(VkF1)) return 0;
    if (GetKeyTrigger(VkF2)) {
        RequestReset(1);
        return 0;
    }
    if (GetKeyTrigger(VkEscape)) return 1;
    return -1;
}
}  // namespace

void RequestPauseScreen() {
    pauseRequested = true;
}

int PauseScreen() {
    // Escape held, or tapped since the last frame, or the focus lost.
    if (!GetFrameKey(VkEscape) && !pauseRequested) return 0;
    pauseRequested = false;
    ClearFrameMark();          // the title's lines are no part of the pause screen
    UpdateKeys();              // the Escape press that opened the screen is no longer new
    SetPadPauseMapping(true);  // a pad's bottom button continues here, its top one resets
    const uint32_t black = MakeDisplayColour(0x000000);
    int result;
    for (;;) {
        UpdateKeys();
        result = PauseChoice();
        if (result >= 0) break;
        FillBackBuffer(ScreenRect, black);
        PutSurface(8, 8, PauseLegendPicture, SurfaceEscape);
        if (!WaitForNextFrame()) {
            result = 1;
            break;
        }
    }
    SetPadPauseMapping(false);
    UpdateKeys();
    return result;
}
