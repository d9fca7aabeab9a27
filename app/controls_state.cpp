#include "app/controls_state.h"

#include "app/settings.h"
#include "input/bindings.h"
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

const char* VolumeLevelText(int level) {
    return LevelTexts[Clamped(level)];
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
