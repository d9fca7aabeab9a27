#pragma once
// The games kept in the replays folder: every finished game is written there
// atomically, then all but the last one finished and the ten best are removed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "replay/replay_format.h"

inline constexpr int BestGamesKept = 10;
inline constexpr const char* ReplaySuffix = ".replay";
// A whole game is 2 to 3 KB, one byte a frame; a file larger than this
// (about 57 minutes of frames) is no kept game, and such a game is not kept.
inline constexpr uint64_t KeptGameSizeLimit = 256u * 1024u;
// How many of the folder's newest replays a listing looks at.
inline constexpr size_t KeptGamesLooked = 128;

struct KeptGame {
    std::string path;
    int32_t score;
    int32_t roundScores[3];
    int64_t finishedAt;
};

// Writes the finished game and removes the ones no longer kept; the finished-
// game handler of the recorder. Does nothing where there is no folder.
void KeepFinishedGame(const Replay& replay);
// The best kept games, best first (an equal score: the earlier first); their
// count. Only a replay of this version whose round scores fit the game (each
// -24 to 600, the total their sum) counts, and nothing is read from a folder
// that writing would refuse.
int ListBestGames(KeptGame out[BestGamesKept]);
// Whether the replays folder still passes the test writing makes, for a game
// chosen from the list a while after it was made.
bool KeptGamesFolderIsPrivate();

// Reads a replay file into *out; the fault, with *version holding the other
// version's name for ReplayFault::OtherVersion. A file that cannot be read at
// all is NotAReplay with *unreadable set.
ReplayFault ReadReplayFile(const std::string& path, Replay* out, std::string* version,
                           bool* unreadable);
