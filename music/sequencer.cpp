#include "music/sequencer.h"

// Placeholder until the music module lands.
int InitMusic(SoundDevice*) { return 0; }
void LoadSongResource(const char*) {}
void SetMusicPosition(int32_t) {}
int32_t GetMusicPosition() { return 0; }
void StartMusic() {}
void StopMusic() {}
void EndMusic() {}
void SeekToClick(int32_t) {}
void MusicTick() {}
