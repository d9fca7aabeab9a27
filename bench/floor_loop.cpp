// floor-loop: everything the game's frame loop does except the game, as the
// least the game could cost. The same window with its menu bar, the same
// display set-up and presentation path (the frame composed in the window's
// own surface), the same wait and pacing, the same pause check and buttons,
// a sound device open and mixing nothing, and a frame that is a 640 x 480
// picture (page-aligned, like every picture) with the frame counter on it,
// drawn by the same drawing layer as the game's, which draws only the tiles
// that changed: a frame of the game shows at least that much.
//
//   floor-loop                 the floor
//   floor-loop --whole-frames  every frame drawn whole: one plain copy of the
//                              picture a frame, the reference for the cost of
//                              composing a frame in the real loop
//
// Ends on SIGTERM or the close box and prints, as "name value" lines, the
// timing of its own loop (floor_*: see bench/loop_timing.h), its composing
// time being that one plain copy inside the real loop.
#include <cstdio>
#include <cstring>

#include "app/frame_loop.h"
#include "app/menu_bar.h"
#include "app/window/main_window.h"
#include "app/window/message_queue.h"
#include "app/window/sdl_window.h"
#include "app/window_proc.h"
#include "bench/loop_timing.h"
#include "game/asset_slots.h"
#include "game/numbers.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/surface_table.h"
#include "input/buttons.h"
#include "input/keys.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "sound/sound_effects.h"

namespace {
void RunFloorFrames() {
    const uint32_t black = MakeDisplayColour(0x000000);
    SetDefaultKeys();
    ButtonState buttons;
    InitButtonState(&buttons);
    for (;;) {
        if (PauseScreen()) return;
        buttons.held = ReadButtons();
        UpdateButtonState(&buttons);
        ObserveFrame(FrameMoment::ComposeStart);
        FillBackBuffer(ScreenRect, black);
        PutSurface(0, 0, ScreenRect, SurfaceBackground);
        DrawNumber(ScreenRect, 640 - 16, 3, CountFps(), 2);
        SettleBackBuffer();
        ObserveFrame(FrameMoment::ComposeEnd);
        if (!WaitForNextFrame()) return;
    }
}
}  // namespace

int main(int argc, char** argv) {
    const bool wholeFrames = argc == 2 && std::strcmp(argv[1], "--whole-frames") == 0;
    if (argc > 1 && !wholeFrames) {
        std::fprintf(stderr, "usage: floor-loop [--whole-frames]\n");
        return 2;
    }
    SetRetainedFrames(!wholeFrames);
    SetResourceTable(BuiltinResources());
    ClearKeys();
    SetWindowProcedure(MainWindowProc);  // as start-up does
    WindowHandle window = CreateMainWindow(1);
    if (!window) return 1;
    SetWindowCaption(window, "[ Tobble ] floor");
    if (!InitDisplay(window, "") ||
        !CreateDisplaySurfaces(window, PlayfieldWidth, PlayfieldHeight, 1))
        return 1;
    SetClientOffset(0, MenuBarHeight);
    InitMenuBar();
    CentreWindow(window);
    InitSound(window);  // a device mixing nothing
    if (!LoadSurfaceBitmap("BMP_BACK1", SurfaceBackground, 0) ||
        !LoadSurfaceBitmap("BMP_TEXT", TextSheet, 0))
        return 1;
    SetFrameObserver(TimeFrameMoment);
    SetPresentObserver(TimePresentEnd);
    RunFloorFrames();
    SetPresentObserver(nullptr);
    SetFrameObserver(nullptr);
    PrintLoopTiming(stdout, "floor");
    ReleaseDisplay(window);
    DestroyMainWindow(window);
    ReleaseSound();
    return 0;
}
