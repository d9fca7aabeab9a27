// floor-loop: everything the game's frame loop does except the game, as the
// least the game could cost. The same window with its menu bar, the same
// display set-up and presentation path (the frame composed in the window's
// own surface), the same wait and pacing, the same pause check and buttons,
// a sound device open and mixing nothing, and a frame that is a 640 x 480
// picture (page-aligned, like every picture) with the frame counter on it,
// drawn by the same drawing layer as the game's, which draws only the tiles
// that changed: a frame of the game shows at least that much.
//
//   floor-loop                 the floor: every frame only the counter's tile
//                              is drawn anew, and presented through the game's
//                              own presentation, so the floor presents no more
//                              than that presentation makes of one changed tile
//   floor-loop --whole-frames  every frame drawn whole: one plain copy of the
//                              picture a frame, the reference for the cost of
//                              composing a frame in the real loop
//   floor-loop --keys          played by the benchmarks' scripted player
//                              (bench/scripted_keys.h), as the game is in play
//
// tobble's own window options follow (--scale N, --fullscreen, --window), and
// are applied as the game applies them.
//
// Ends on SIGTERM or the close box and prints, as "name value" lines, the
// timing of its own loop (floor_*: see bench/loop_timing.h), its composing
// time being that one plain copy inside the real loop.
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/menu_bar.h"
#include "app/options.h"
#include "app/window/main_window.h"
#include "app/window/message_queue.h"
#include "app/window/sdl_window.h"
#include "app/window/window_size.h"
#include "app/window_proc.h"
#include "bench/loop_timing.h"
#include "bench/scripted_keys.h"
#include "game/asset_slots.h"
#include "game/numbers.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/surface_table.h"
#include "input/buttons.h"
#include "input/keys.h"
#include "platform/clock.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "sound/sound_effects.h"

namespace {
bool scripted = false;

void Moment(FrameMoment moment) {
    TimeFrameMoment(moment);
    if (scripted && moment == FrameMoment::ComposeStart) PlayScriptedFrame();
}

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
    // The floor's own switches first; what is left is tobble's command line.
    bool wholeFrames = false;
    const char* rest[16] = {argv[0]};
    int restCount = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--whole-frames") == 0)
            wholeFrames = true;
        else if (std::strcmp(argv[i], "--keys") == 0)
            scripted = true;
        else if (restCount < 16)
            rest[restCount++] = argv[i];
    }
    const CommandLine line = ParseCommandLine(restCount, rest);
    if (line.action != CommandLineAction::Run) {
        std::fprintf(stderr,
                     "usage: floor-loop [--whole-frames] [--keys] [--scale N] [--fullscreen]\n");
        return 2;
    }
    SetRetainedFrames(!wholeFrames);
    SetResourceTable(BuiltinResources());
    ClearKeys();
    static const ClockHooks clock{nullptr, nullptr, ScriptedLocalSeconds};
    if (scripted) {
        SetClockHooks(&clock);
        StartScriptedPlay();
    }
    SetWindowProcedure(MainWindowProc);  // as start-up does
    WindowHandle window = CreateMainWindow(1);
    if (!window) return 1;
    ApplyStartOptions(window, line.options);
    SetWindowCaption(window, "[ Tobble ] floor");
    if (!InitDisplay(window, "") ||
        !CreateDisplaySurfaces(window, PlayfieldWidth, PlayfieldHeight, 1))
        return 1;
    SetClientOffset(0, MenuBarHeight);
    UpdateWindowLayout(window);
    InitMenuBar();
    CentreWindow(window);
    ApplyStartFullScreen(window, line.options);
    InitSound(window);  // a device mixing nothing
    if (!LoadSurfaceBitmap("BMP_BACK1", SurfaceBackground, 0) ||
        !LoadSurfaceBitmap("BMP_TEXT", TextSheet, 0))
        return 1;
    SetFrameObserver(Moment);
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
