#pragma once
// The music interface the rest of the program drives.
#include <cstdint>

struct SoundDevice;

int InitMusic(SoundDevice* device);
void LoadSongResource(const char* name);
void SetMusicPosition(int32_t measure);
int32_t GetMusicPosition();
void StartMusic();
void StopMusic();
void EndMusic();
// The player's switch: off, the song goes on unheard and keeps its time.
void SetMusicHeard(bool heard);
bool IsMusicHeard();
