#pragma once
// The player's key from the board, in "board.key" beside settings.ini: made
// on the first send, readable by the player alone, replaced atomically. It
// names the board and the name it was made for, so another board or a new
// name registers afresh; the name the board gave (tagged when another player
// had it first) is kept as the board said it.
//
//   board = http://127.0.0.1:8080
//   asked = Anna
//   id = 0123456789abcdef
//   key = ...
//   name = Anna#4821
#include <string>

inline constexpr const char* KeyFileName = "board.key";
inline constexpr size_t KeyFileLimit = 4096;

struct PlayerKey {
    std::string board;
    std::string asked;  // the board-name it was made for
    std::string id;
    std::string key;
    std::string name;  // as the board gave it
};

// The key at path; false when there is none that can be read whole.
bool ReadKeyFile(const std::string& path, PlayerKey* out);
// Writes it (mode 0600 on POSIX); false when it could not be.
bool WriteKeyFile(const std::string& path, const PlayerKey& key);
// The key fits this board and name.
bool KeyFits(const PlayerKey& key, const std::string& board, const std::string& name);
