#pragma once
// The name the player goes on the score board under, as they put it in: typed
// (letters follow the layout, Shift makes capitals; digits, space, '-', '_'
// and '.' by their place) or chosen with the pad, one character at a time (up
// and down step the character under the cursor through the printable ones,
// left and right move along). A name is 3 to 12 printable ASCII characters
// once the spaces at its ends are trimmed, without '#', which the board keeps
// for the tag it gives a name another player has.
#include <cstddef>
#include <string>

#include "app/window/window_messages.h"
#include "online/board_client.h"

struct BoardNameEntry {
    char text[BoardNameMax + 1];  // as put in, untrimmed
    int length;
    int cursor;  // 0 to length, and never past the last place
    bool shift;  // a Shift key is held
};

// Empty, or holding a name already chosen.
void StartBoardNameEntry(BoardNameEntry* entry, const char* name);
// Takes a key or pad message; true when the text or the cursor changed.
bool EditBoardName(BoardNameEntry* entry, const WindowMessage& m);
// The name trimmed, when it is one the board takes; false otherwise.
bool TrimmedBoardName(const char* text, std::string* name);

// The characters the pad steps through, capitals first.
inline constexpr char BoardNameCycle[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 "
    "-_.!$%&'()*+,/:;<=>?@[\\]^`{|}~\"";
inline constexpr int BoardNameCycleLength = static_cast<int>(sizeof BoardNameCycle - 1);
