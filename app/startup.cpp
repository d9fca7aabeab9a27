#include "app/startup.h"

#include <cstdio>

#include "app/board_title_lines.h"
#include "app/controls_options.h"
#include "app/frame_loop.h"
#include "app/game_title.h"
#include "app/instance_guard.h"
#include "app/menu_bar.h"
#include "app/message_box.h"
#include "app/options.h"
#include "app/replay_watch.h"
#include "app/settings.h"
#include "app/startup_logo.h"
#include "app/window/main_window.h"
#include "app/window/message_queue.h"
#include "app/window/sdl_window.h"
#include "app/window/window_size.h"
#include "app/window_proc.h"
#include "graphics/display.h"
#include "input/joystick.h"
#include "input/keys.h"
#include "music/music.h"
#include "online/board_client.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "sound/sound_effects.h"

namespace {
// Everything up to the window being shown; null when start-up must stop.
WindowHandle OpenWindow(InstanceGuard* guard, const LaunchOptions& launch) {
    // The window's messages, from its first on, go to the game's procedure.
    SetWindowProcedure(MainWindowProc);
    WindowHandle window = CreateMainWindow(WindowMagnification);
    if (window) ApplyStartOptions(window, launch);
    ApplyStartControls();
    if (!window || !HasVisibleDisplay()) {
        std::fprintf(stderr, "tobble: no display: the game needs a graphical desktop\n");
        DestroyMainWindow(window);
        return nullptr;
    }
    char caption[64];
    std::snprintf(caption, sizeof caption, CaptionFormat, GameTitle, FamilyName);
    SetWindowCaption(window, caption);
    if (!PublishWindow(guard, InstanceName, window)) {
        std::fprintf(stderr, "tobble: cannot answer later starts\n");
        DestroyMainWindow(window);
        return nullptr;
    }
    const char* failure = nullptr;
    if (!InitDisplay(window, ProgramFolder().c_str())) {
        failure = "dxdraw";
        std::fprintf(stderr, "tobble: cannot open the display: %s\n", DisplayFailureReason());
    } else if (!CreateDisplaySurfaces(window, PlayfieldWidth, PlayfieldHeight,
                                      WindowMagnification)) {
        failure = "main surface";
        std::fprintf(stderr, "tobble: cannot make the main surface: %s\n", DisplayFailureReason());
    }
    if (failure) {
        ShowErrorBox(failure);
        ReleaseDisplay(window);
        DestroyMainWindow(window);
        return nullptr;
    }
    // The playfield sits right below our menu bar, both enlarged as the
    // window's size asks: frames are composed at 640 x 480 all the same.
    SetClientOffset(0, MenuBarHeight);
    UpdateWindowLayout(window);
    ResourceSpan icon = FindResource(ResourceIcon, "0");
    if (icon.data) SetWindowIcon(window, icon.data, icon.size);
    InitMenuBar();
    CentreWindow(window);
    ApplyStartFullScreen(window, launch);
    return window;
}

// The optional devices and the music; none of them can stop the game.
void OpenDevices(WindowHandle window) {
    InitJoystick(window);
    ReadJoystickRest();
    InitSound(window);
    InitMusic(GetSoundDevice());
    LoadSongResource("TOBBLE");
}

// The window leaves the screen first, so the player sees the game close at
// once whatever the rest takes (a sound device may drain its buffer as it
// closes); the display's renderer must go before the window that holds it.
// Then the music before the sound device that owns its buffers.
void CloseAll(WindowHandle window) {
    HideMainWindow(window);
    ReleaseDisplay(window);
    DestroyMainWindow(window);
    StopMusic();
    EndMusic();
    ReleaseSound();
    ReleaseJoystick();
}
}  // namespace

// One sleep for what is left; it only repeats should a sleep end early.
void WaitSinceTick(uint32_t start, uint32_t ms) {
    for (uint32_t elapsed = GetTick() - start; elapsed < ms; elapsed = GetTick() - start)
        SleepMs(ms - elapsed);
}

int RunProgram() {
    return RunProgram(DefaultLaunchOptions);
}

namespace {
// A later start's replay goes to the game running, read here first so that
// this start can say why a file will not play.
int HandReplayOn(const char* replay) {
    if (!CanWatchReplay(replay)) return ExitFailed;
    const char* why = HandReplayToFirstInstance(InstanceName, replay);
    if (!why) return ExitOk;
    std::fprintf(stderr, "tobble: %s cannot be handed to the game already running: %s\n", replay,
                 why);
    return ExitFailed;
}
}  // namespace

namespace {
// A replay due plays first; then the score board's lines on the title.
int BeforeEveryFrame(ButtonState* buttons) {
    if (!RunDueReplay(buttons)) return 0;
    ShowBoardTitleLines();
    return 1;
}
}  // namespace

int RunProgram(const LaunchOptions& launch) {
    return RunProgram(launch, nullptr);
}

int RunProgram(const LaunchOptions& launch, const char* replay) {
    InitDebugLog();
    InstanceGuard guard;
    if (!CheckFirstInstance(&guard, InstanceName)) {
        ReleaseGuard(&guard);
        if (!guard.anotherRuns) return ExitFailed;
        return replay ? HandReplayOn(replay) : ExitOk;
    }
    if (replay) SetReplayToWatchFirst(replay);
    ClearKeys();
    LoadSettings();
    WindowHandle window = OpenWindow(&guard, launch);
    if (!window) {
        ReleaseGuard(&guard);
        return ExitFailed;
    }
    DrawStartupLogo();
    uint32_t logoShown = GetTick();
    OpenDevices(window);
    // The logo stays up for at least a second; slow devices count toward it.
    WaitSinceTick(logoShown, LogoMinimumMs);
    // Finished games are kept, and replays asked for play before a frame.
    InitReplays();
    SetBeforeFrame(BeforeEveryFrame);
    // The score board, when the settings name one and a player; else nothing
    // of it runs, and no socket is opened.
    BoardConfigure(SavedSettings().boardUrl, SavedSettings().boardName);
    int played = RunGame(window);
    // The sender stops at once; the outbox keeps what it has not sent.
    BoardShutdown();
    CloseAll(window);
    ReleaseGuard(&guard);
    return played ? ExitOk : ExitFailed;
}
