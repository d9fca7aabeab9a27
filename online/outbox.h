#pragma once
// The outbox: finished games waiting for the board, as files, so that they
// outlive a quit, a crash and a day offline (the files are the sender's whole
// state). In the folder OutboxFolder() names:
//
//   game-<finished>.replay  a game to send, as the replays folder keeps it;
//                           the oldest is sent first
//   game-<finished>.check   a game the board took, whose verdict is still to
//                           come: its id on one line
//   best                    the best score offered to a board: its address,
//                           the player's name and the score, a line each
//   tables.json             the last copy of the board's tables (view_copy.h)
//
// Every file is written atomically; a file is removed only when the board
// has taken its game or refused it for good.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* OutboxGameSuffix = ".replay";
inline constexpr const char* OutboxCheckSuffix = ".check";
inline constexpr size_t OutboxGameLimit = 64u * 1024u;  // the board takes no more

struct OutboxEntry {
    std::string path;
    std::string name;    // the file's name without its suffix: game-<finished>
    int64_t finishedAt;  // from the name
    std::string id;      // a check's replay id
};

// Writes a finished game's bytes into the folder (made when missing);
// false when it could not be written.
bool OutboxPut(const std::string& folder, const std::vector<unsigned char>& bytes,
               int64_t finishedAt);
// The games waiting, oldest first.
std::vector<OutboxEntry> OutboxGames(const std::string& folder);
bool OutboxReadGame(const std::string& path, std::vector<unsigned char>* bytes);
// A taken game's check, under the game's name.
bool OutboxPutCheck(const std::string& folder, const std::string& name, const std::string& id);
// The checks waiting, oldest first; one whose id cannot be read is removed.
std::vector<OutboxEntry> OutboxChecks(const std::string& folder);
bool OutboxRemove(const std::string& path);

// The best score offered to this board under this name; false when none was.
bool OutboxBest(const std::string& folder, const std::string& board, const std::string& name,
                int32_t* score);
bool OutboxSetBest(const std::string& folder, const std::string& board, const std::string& name,
                   int32_t score);
// After a refusal: the best offered may be the refused game's, which the
// board does not count, so the next finished game goes whatever its score.
void OutboxForgetBest(const std::string& folder);
