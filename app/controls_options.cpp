#include "app/controls_options.h"

#include "app/frame_loop.h"
#include "app/settings.h"
#include "app/settings_controls.h"
#include "app/window/message_queue.h"
#include "game/scene.h"
#include "sound/mixer.h"
#include "sound/volume_levels.h"

namespace {
ControlSettings controls = DefaultControlSettings();

constexpr const char* LevelTexts[MaxVolumeLevel + 1] = {"0", "1", "2", "3", "4", "5",
                                                        "6", "7", "8", "9", "10"};

int Clamped(int level) {
    return level < 0 ? 0 : level > MaxVolumeLevel ? MaxVolumeLevel : level;
}
}  // namespace

bool IsControlsCommand(uint32_t command) {
    return command >= CommandMusicVolume && command <= CommandControls;
}

void RunControlsCommand(WindowHandle window, uint32_t command) {
    switch (command) {
        case CommandMusicVolume:
        case CommandEffectsVolume:
            if (RunVolumeBox(window, command == CommandMusicVolume ? 0 : 1) == 0)
                PostQuitMessage(0);
            break;
        case CommandPauseOnFocusLoss:
            controls.pauseOnFocusLoss = !controls.pauseOnFocusLoss;
            SaveControlSettings();
            break;
        case CommandControls:
            if (RunControlsScreen(window) == 0) PostQuitMessage(0);
            break;
        default:
            break;
    }
}

bool IsControlsOptionOn(uint32_t command) {
    return command == CommandPauseOnFocusLoss && controls.pauseOnFocusLoss;
}

const char* ControlsOptionHint(uint32_t command) {
    if (command == CommandMusicVolume) return LevelTexts[controls.musicVolume];
    if (command == CommandEffectsVolume) return LevelTexts[controls.effectsVolume];
    return nullptr;
}

void ApplyStartControls() {
    controls = ParseControlSettings(SavedSettingsText());
    SetBindings(controls.bindings);
    SetVolumeLevels(controls.musicVolume, controls.effectsVolume);
}

void PauseOnFocusLoss() {
    if (controls.pauseOnFocusLoss && sceneFlow.scene == ScenePlay) RequestPauseScreen();
}

int MusicVolumeLevel() {
    return controls.musicVolume;
}

int EffectsVolumeLevel() {
    return controls.effectsVolume;
}

void SetVolumeLevels(int music, int effects) {
    controls.musicVolume = Clamped(music);
    controls.effectsVolume = Clamped(effects);
    SetSoundGroupVolume(SoundGroupMusic, VolumeOfLevel(controls.musicVolume));
    SetSoundGroupVolume(SoundGroupEffects, VolumeOfLevel(controls.effectsVolume));
}

// Only the lines that changed are written: a line the game could not read
// stays as the player wrote it until that very setting is changed.
void SaveControlSettings() {
    controls.bindings = CurrentBindings();
    const ControlSettings saved = ParseControlSettings(SavedSettingsText());
    for (int line = 0; line < ControlLineCount; ++line) {
        const std::string value = ControlLineValue(line, controls);
        if (value != ControlLineValue(line, saved)) SaveSettingLine(ControlLineKey(line), value);
    }
}
