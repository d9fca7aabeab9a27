#pragma once
// What the song tools tell a modder about a song beyond its listing: why the
// game's parser refuses one, and each place where one that loads will not
// play as written (the sequencer's rules make it skip or lose something).
#include <cstddef>
#include <string>
#include <vector>

#include "music/song.h"

// Why ParseSong refuses these bytes (no magic, too short for the header,
// a track over its pool, events past the end), naming the limit and, where
// there is one, the track: "track 3 has 5000 events, more than the 4096 a track
// holds". Empty when the parser takes them. poolSize is the event slots a
// track holds (songInfo.poolSize after InitSongInfo).
std::string SongRefusal(const unsigned char* bytes, size_t size, int poolSize);

// One line per case, without a newline, naming the track and click where
// there is one: a click length of 0; a repeat end at or before the repeat
// start; an event at or after the repeat end; two events of a track on one
// click, or one before the event ahead of it; a track that never sets a
// volume; a volume on a track's last event, which comes too late for it.
std::vector<std::string> SongWarnings(const SongInfo& song);
