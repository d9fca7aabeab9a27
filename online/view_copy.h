#pragma once
// The last copy of the board's tables, kept in the outbox folder as
// "tables.json", so that the box shows the tables at once at the next start:
// the board's own answers as they came, read again through the same checks
// (board_answers.h) when they are loaded. It names the board and the player
// it is of; another board's copy is not shown.
#include <cstdint>
#include <string>

#include "online/board_view.h"

inline constexpr const char* ViewCopyName = "tables.json";
inline constexpr size_t ViewCopyLimit = 256u * 1024u;

struct ViewAnswers {
    int64_t updated = 0;  // seconds since 1970; 0: never
    std::string table[BoardTableCount];
    std::string around[BoardTableCount];
    std::string day;
};

bool SaveViewCopy(const std::string& path, const std::string& board, const std::string& name,
                  const ViewAnswers& answers);
// false when there is no copy of this board and player that can be read.
bool LoadViewCopy(const std::string& path, const std::string& board, const std::string& name,
                  ViewAnswers* answers);
