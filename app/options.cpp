/*
 * Carries out the window, sound and title-demo options and reports their state. A command changes
 * both the running game and a copy of the saved settings, which is then written back whole.
 * Start-up goes the other way, from saved settings into the game: ApplyStartOptions before the
 * window is shown, ApplyStartFullScreen after it.
 */
#include "app/options.h"

#include "app/platform_choices.h"
#include "app/replay_watch.h"
#include "app/settings.h"
#include "app/window/window_messages.h"
#include "app/window/window_size.h"
#include "music/music.h"
#include "sound/sound_effects.h"

namespace {
// The scale a command asks for, 0 for other commands: 40102 gives 2, while 40110 is 10 past the
// base and gives 0. The subtraction is signed, so a command below the base turns negative instead
// of wrapping.
int ScaleOf(uint32_t command) {
    const int scale = static_cast<int>(command) - static_cast<int>(CommandWindowScale);
    return scale >= 1 && scale <= MaxWindowScale ? scale : 0;
}
}  // namespace

void RunOptionCommand(WindowHandle window, uint32_t command) {
    Settings settings = SavedSettings();
    const bool windowCommand = ScaleOf(command) != 0 || command == CommandFullScreen;
    if (windowCommand && !WindowSizesAreOurs) return;
    if (const int scale = ScaleOf(command)) {
        SetWindowScale(window, scale);
        settings.windowScale = scale;
        // A picked size also clears the saved full screen, so the settings do not cover it at the
        // next start.
        settings.fullScreen = false;
    } else if (command == CommandFullScreen) {
        SetFullScreen(window, !IsFullScreen());
        settings.fullScreen = IsFullScreen();
    } else if (command == CommandMusic) {
        SetMusicHeard(!IsMusicHeard());
        settings.music = IsMusicHeard();
    } else if (command == CommandSoundEffects) {
        SetSoundEffectsHeard(!AreSoundEffectsHeard());
        settings.soundEffects = AreSoundEffectsHeard();
    } else if (command == CommandDemoOnTitle) {
        settings.demoOnTitle = !settings.demoOnTitle;
        SetDemoOnTitle(settings.demoOnTitle);
    } else {
        // An unknown command leaves before the save, so the settings are not written.
        return;
    }
    SaveSettings(settings);
}

bool IsOptionOn(uint32_t command) {
    if (const int scale = ScaleOf(command)) return scale == WindowScale();
    if (command == CommandFullScreen) return IsFullScreen();
    if (command == CommandMusic) return IsMusicHeard();
    if (command == CommandSoundEffects) return AreSoundEffectsHeard();
    if (command == CommandDemoOnTitle) return SavedSettings().demoOnTitle;
    return false;
}

void ApplyStartOptions(WindowHandle window, const LaunchOptions& launch) {
    const Settings& saved = SavedSettings();
    SetMusicHeard(saved.music);
    SetSoundEffectsHeard(saved.soundEffects);
    SetDemoOnTitle(saved.demoOnTitle);
    if (!WindowSizesAreOurs) return;
    int scale = launch.scale;
    // Saved 4 where 3 fits gives 3; saved 0 goes on to the default below.
    if (scale == 0 && saved.windowScale > 0) {
        const int fits = FittingWindowScale(window, 100);
        scale = saved.windowScale < fits ? saved.windowScale : fits;
    }
    if (scale == 0) scale = FittingWindowScale(window, DefaultScalePercent);
    SetWindowScale(window, scale);
}

void ApplyStartFullScreen(WindowHandle window, const LaunchOptions& launch) {
    if (!WindowSizesAreOurs) return;
    // A negative launch value leaves the choice to the saved setting; 0 keeps the window even if
    // that is on.
    const bool fullScreen =
        launch.fullScreen >= 0 ? launch.fullScreen == 1 : SavedSettings().fullScreen;
    if (fullScreen) SetFullScreen(window, true);
}

bool IsFullScreenKey(uint32_t message, uint32_t wParam, int32_t lParam) {
    if (!WindowSizesAreOurs) return false;   // the page's own full screen
    if (lParam & KeyRepeated) return false;  // held down, it switches once
    return (message == MsgKeyDown && wParam == VkF11) ||
           (message == MsgSysKeyDown && wParam == VkReturn);
}
