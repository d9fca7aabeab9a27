#pragma once
// The volume levels as they are now, and the controls and volumes saved:
// what the volume box, the Controls screen and the options all use, below
// them all.

// The music's and the effects' levels, 0 to 10; setting them is heard at once.
int MusicVolumeLevel();
int EffectsVolumeLevel();
void SetVolumeLevels(int music, int effects);
// A level as an item shows it beside its text ("10").
const char* VolumeLevelText(int level);
// The bindings and the levels as they are now into the settings file: each
// line whose value differs from the file's is written.
void SaveControlSettings();
