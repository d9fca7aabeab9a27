/*
 * Carries out the menu commands for volumes, pausing on focus loss and the Controls screen, and
 * supplies the tick and hint shown beside them. The saved settings are the shared state:
 * ApplyStartControls copies bindings and levels from them into the running game, while the pause
 * option is read afresh each time it matters.
 */
#include "app/controls_options.h"

#include "app/controls_screen.h"
#include "app/controls_state.h"
#include "app/frame_loop.h"
#include "app/settings.h"
#include "app/volume_box.h"
#include "app/window/message_queue.h"
#include "game/scene.h"

void RunControlsCommand(WindowHandle window, uint32_t command) {
    switch (command) {
        case CommandMusicVolume:
        case CommandEffectsVolume:
            // A result of 0 means quitting; the quit is posted again so that the outer message
            // loop sees it too.
            if (RunVolumeBox(window, command == CommandMusicVolume ? 0 : 1) == 0)
                PostQuitMessage(0);
            break;
        case CommandPauseOnFocusLoss: {
            Settings settings = SavedSettings();
            settings.pauseOnFocusLoss = !settings.pauseOnFocusLoss;
            SaveSettings(settings);
            break;
        }
        case CommandControls:
            if (RunControlsScreen(window) == 0) PostQuitMessage(0);
            break;
        default:
            break;
    }
}

bool IsControlsOptionOn(uint32_t command) {
    return command == CommandPauseOnFocusLoss && SavedSettings().pauseOnFocusLoss;
}

const char* ControlsOptionHint(uint32_t command) {
    if (command == CommandMusicVolume) return VolumeLevelText(MusicVolumeLevel());
    if (command == CommandEffectsVolume) return VolumeLevelText(EffectsVolumeLevel());
    return nullptr;
}

void ApplyStartControls() {
    const Settings& saved = SavedSettings();
    SetBindings(saved.bindings);
    SetVolumeLevels(saved.musicVolume, saved.effectsVolume);
}

void PauseOnFocusLoss() {
    // Outside a round there is nothing to pause, so the scene is checked too.
    if (SavedSettings().pauseOnFocusLoss && sceneFlow.scene == ScenePlay) RequestPauseScreen();
}
