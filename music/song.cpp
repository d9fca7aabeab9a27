#include "music/song.h"

// Placeholder until the music module lands.
SongInfo songInfo{};
int InitSongInfo() { return 0; }
int ParseSong(const unsigned char*, size_t) { return 0; }
void FreeEventPools() {}
