#include "app/controls_options.h"

#include "app/frame_loop.h"
#include "app/settings.h"
#include "app/window/message_queue.h"
#include "game/scene.h"
#include "sound/mixer.h"
#include "sound/volume_levels.h"

namespace {
// The levels as they are now: the volume box changes them as it goes, and
// they are written when it closes.
struct Levels {
    int music;
    int effects;
};
Levels levels{MaxVolumeLevel, MaxVolumeLevel};

constexpr const char* LevelTexts[MaxVolumeLevel + 1] = {"0", "1", "2", "3", "4", "5",
                                                        "6", "7", "8", "9", "10"};

int Clamped(int level) {
    return level < 0 ? 0 : level > MaxVolumeLevel ? MaxVolumeLevel : level;
}
}  // namespace

void RunControlsCommand(WindowHandle window, uint32_t command) {
    switch (command) {
        case CommandMusicVolume:
        case CommandEffectsVolume:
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
    if (command == CommandMusicVolume) return LevelTexts[levels.music];
    if (command == CommandEffectsVolume) return LevelTexts[levels.effects];
    return nullptr;
}

void ApplyStartControls() {
    const Settings& saved = SavedSettings();
    SetBindings(saved.bindings);
    SetVolumeLevels(saved.musicVolume, saved.effectsVolume);
}

void PauseOnFocusLoss() {
    if (SavedSettings().pauseOnFocusLoss && sceneFlow.scene == ScenePlay) RequestPauseScreen();
}

int MusicVolumeLevel() {
    return levels.music;
}

int EffectsVolumeLevel() {
    return levels.effects;
}

void SetVolumeLevels(int music, int effects) {
    levels = {Clamped(music), Clamped(effects)};
    SetSoundGroupVolume(SoundGroupMusic, VolumeOfLevel(levels.music));
    SetSoundGroupVolume(SoundGroupEffects, VolumeOfLevel(levels.effects));
}

// Only the lines that changed are written: a line the game could not read
// stays as the player wrote it until that very setting is changed.
void SaveControlSettings() {
    Settings settings = SavedSettings();
    settings.bindings = CurrentBindings();
    settings.musicVolume = levels.music;
    settings.effectsVolume = levels.effects;
    SaveSettings(settings);
}
