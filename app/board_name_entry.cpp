/*
 * Edits a short name held in a fixed buffer, from key and pad messages, and checks the finished
 * text. StartBoardNameEntry sets up the state, EditBoardName turns a message into at most one
 * Insert, Remove, Step or Move, and TrimmedBoardName gives the name to use. The edits share two
 * rules: text ends in a zero at length, and cursor never passes LastCursor. Their result tells the
 * caller whether text or cursor changed, so a Shift press, which only alters shift, gives false.
 */
#include "app/board_name_entry.h"

#include <cstring>
#include <string_view>

#include "input/bindings.h"
#include "input/gamepad.h"
#include "input/messages.h"

namespace {
constexpr uint16_t PositionMinus = 45, PositionPeriod = 55, PositionDelete = 76;

bool Printable(char c) {
    return c >= 0x20 && c <= 0x7E && c != '#';
}

// The character a key puts in, or 0.
char KeyCharacter(const BoardNameEntry& e, uint32_t vk, int32_t lParam) {
    if (vk >= VkA && vk <= VkA + 25) return static_cast<char>((e.shift ? 'A' : 'a') + (vk - VkA));
    if (vk >= Vk0 && vk <= Vk0 + 9) return static_cast<char>('0' + (vk - Vk0));
    if (vk >= VkNumpad0 && vk <= VkNumpad0 + 9) return static_cast<char>('0' + (vk - VkNumpad0));
    if (vk == VkSpace) return ' ';
    const uint16_t position = KeyPositionOf(lParam);
    if (position == PositionMinus) return e.shift ? '_' : '-';
    if (position == PositionPeriod && !e.shift) return '.';
    return 0;
}

// The cursor may stand one past the text to append, but a full name has no free place: length 5
// allows 5, length 12 stops at 11.
int LastCursor(const BoardNameEntry& e) {
    return e.length < BoardNameMax ? e.length : BoardNameMax - 1;
}

bool Insert(BoardNameEntry* e, char c) {
    if (e->length == BoardNameMax) return false;
    std::memmove(e->text + e->cursor + 1, e->text + e->cursor,
                 static_cast<size_t>(e->length - e->cursor));
    e->text[e->cursor++] = c;
    e->text[++e->length] = '\0';
    // Putting in the twelfth character leaves the cursor at 12, so it is drawn back to 11.
    if (e->cursor > LastCursor(*e)) e->cursor = LastCursor(*e);
    return true;
}

// Takes out the character at place.
bool Remove(BoardNameEntry* e, int place) {
    if (place < 0 || place >= e->length) return false;
    // The count takes in the terminator: removing place 1 of "abc" moves 'c' and the zero, 2
    // bytes.
    std::memmove(e->text + place, e->text + place + 1, static_cast<size_t>(e->length - place));
    --e->length;
    // Backspace removes before the cursor, which follows the text one place left; a removal under
    // the cursor leaves it there.
    if (e->cursor > place) --e->cursor;
    if (e->cursor > LastCursor(*e)) e->cursor = LastCursor(*e);
    return true;
}

// The character under the cursor one step on (or back) through the cycle;
// past the end of the name, a new one.
bool Step(BoardNameEntry* e, int by) {
    if (e->cursor == e->length) {
        if (e->length == BoardNameMax) return false;
        // The cursor stays on the new character, so the next step changes it instead of adding
        // another.
        e->text[e->length++] = BoardNameCycle[by > 0 ? 0 : BoardNameCycleLength - 1];
        e->text[e->length] = '\0';
        return true;
    }
    const char* at = std::strchr(BoardNameCycle, e->text[e->cursor]);
    const int index = at ? static_cast<int>(at - BoardNameCycle) : 0;
    // Adding the length keeps the index from going negative: a step back from 'A' is (0 - 1 + 94)
    // % 94 = 93, the last character.
    e->text[e->cursor] = BoardNameCycle[(index + by + BoardNameCycleLength) % BoardNameCycleLength];
    return true;
}

bool Move(BoardNameEntry* e, int by) {
    const int to = e->cursor + by;
    if (to < 0 || to > LastCursor(*e)) return false;
    e->cursor = to;
    return true;
}
}  // namespace

void StartBoardNameEntry(BoardNameEntry* entry, const char* name) {
    *entry = BoardNameEntry{};
    // Characters that Printable refuses are dropped, not replaced, and do not count toward the
    // limit.
    for (const char* c = name ? name : ""; *c && entry->length < BoardNameMax; ++c)
        if (Printable(*c)) entry->text[entry->length++] = *c;
    entry->text[entry->length] = '\0';
    entry->cursor = LastCursor(*entry);
}

bool EditBoardName(BoardNameEntry* e, const WindowMessage& m) {
    if (m.message == MsgKeyUp && m.wParam == VkShift) e->shift = false;
    if (m.message == MsgPadButtonDown) {
        if (m.wParam == PadUp) return Step(e, 1);
        if (m.wParam == PadDown) return Step(e, -1);
        if (m.wParam == PadLeft) return Move(e, -1);
        if (m.wParam == PadRight) return Move(e, 1);
        if (m.wParam == PadWest)
            return Remove(e, e->cursor == e->length ? e->cursor - 1 : e->cursor);
        return false;
    }
    if (m.message != MsgKeyDown) return false;
    switch (m.wParam) {
        case VkShift:
            e->shift = true;
            return false;
        case VkUp:
            return Step(e, 1);
        case VkDown:
            return Step(e, -1);
        case VkLeft:
            return Move(e, -1);
        case VkRight:
            return Move(e, 1);
        case VkBack:
            // On the last place of a full name it takes that character.
            return Remove(e, e->cursor == e->length - 1 && e->length == BoardNameMax
                                 ? e->cursor
                                 : e->cursor - 1);
        default:
            break;
    }
    if (KeyPositionOf(m.lParam) == PositionDelete) return Remove(e, e->cursor);
    const char c = KeyCharacter(*e, m.wParam, m.lParam);
    return c != 0 && Insert(e, c);
}

bool TrimmedBoardName(const char* text, std::string* name) {
    std::string_view s(text ? text : "");
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // Measured after trimming, so inner spaces count and outer ones don't; name is left untouched
    // when the answer is false.
    if (s.size() < static_cast<size_t>(BoardNameMin) ||
        s.size() > static_cast<size_t>(BoardNameMax))
        return false;
    for (char c : s)
        if (!Printable(c)) return false;
    name->assign(s);
    return true;
}
