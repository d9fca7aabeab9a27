#pragma once
// The games kept in the replays folder: every finished game is written there
// atomically, then all but the last one finished and the ten best are removed.
#include <cstdint>
#include <string>

#include "replay/replay_format.h"

inline constexpr int BestGamesKept = 10;
inline constexpr const char* ReplaySuffix = ".replay";

struct KeptGame {
    std::string path;
    int32_t score;
    int32_t roundScores[3];
    int64_t finishedAt;
};

// Writes the finished game and removes the ones no longer kept; the finished-
// game handler of the recorder. Does nothing where there is no folder.
void KeepFinishedGame(const Replay& replay);
// The best kept games, best first (an equal score: the earlier first); their count.
int ListBestGames(KeptGame out[BestGamesKept]);

// Reads a replay file into *out; the fault, with *version holding the other
// version's name for ReplayFault::OtherVersion. A file that cannot be read at
// all is NotAReplay with *unreadable set.
ReplayFault ReadReplayFile(const std::string& path, Replay* out, std::string* version,
                           bool* unreadable);
