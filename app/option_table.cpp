/*
 * Holds the one table behind both the menus and the settings lines: a row can carry a label and
 * command, a settings key with its reader and writer, or both. A reader parses a line's text and
 * changes Settings only once the whole value is accepted, returning false otherwise; a writer
 * turns the field back into text. Readers see one line at a time, so a key given to two actions is
 * found only by SettleSettings, which belongs after the reading. FindOption leads from a command
 * to its row.
 */
#include "app/option_table.h"

#include "app/board_name_entry.h"
#include "app/settings_words.h"
#include "app/window/window_messages.h"
#include "input/gamepad.h"
#include "input/key_names.h"
#include "online/board_client.h"
#include "online/board_requests.h"

namespace {
// Strips spaces and tabs only, and a word made of nothing else comes out empty. The result points
// into the same characters as s, so it must not outlive them.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// 1 on, 0 off, -1 not a switch.
int ReadSwitch(std::string_view v) {
    for (const char* on : {"on", "yes", "true", "1"})
        if (SameWord(v, on)) return 1;
    for (const char* off : {"off", "no", "false", "0"})
        if (SameWord(v, off)) return 0;
    return -1;
}

// The field is a template argument, so each switch gets a function of its own that a table row can
// name without further data.
template <bool Settings::*Field>
bool ReadOnOff(std::string_view value, Settings* s) {
    // A word that is no switch gives -1: the field keeps its value and the line is refused, which
    // a plain false could not tell apart from "off".
    const int on = ReadSwitch(value);
    if (on >= 0) s->*Field = on == 1;
    return on >= 0;
}

template <bool Settings::*Field>
std::string WriteOnOff(const Settings& s) {
    return s.*Field ? "on" : "off";
}

// 0 for auto, 1 to 4.
bool ReadScale(std::string_view v, Settings* s) {
    if (SameWord(v, "auto")) {
        s->windowScale = 0;
        return true;
    }
    // Exactly one digit, so "12" and "02" are refused, and so is "0": automatic size is accepted
    // only as the word.
    if (v.size() != 1 || v[0] < '1' || v[0] > '4') return false;
    s->windowScale = v[0] - '0';
    return true;
}

std::string WriteScale(const Settings& s) {
    // Anything outside 1 to 4, the stored 0 included, is written as "auto".
    return s.windowScale >= 1 && s.windowScale <= 4
               ? std::string(1, static_cast<char>('0' + s.windowScale))
               : "auto";
}

// 0 to 10.
template <int Settings::*Field>
bool ReadLevel(std::string_view v, Settings* s) {
    // Two digits are enough for 10 and keep the sum below far from overflow. "07" reads as 7; "11"
    // passes the digit check but fails against MaxVolumeLevel.
    if (v.empty() || v.size() > 2) return false;
    int level = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        level = level * 10 + (c - '0');
    }
    if (level > MaxVolumeLevel) return false;
    s->*Field = level;
    return true;
}

template <int Settings::*Field>
std::string WriteLevel(const Settings& s) {
    return std::to_string(s.*Field);
}

// Written for an action with nothing bound, and read back as all slots empty.
constexpr std::string_view NoneWord = "none";

// Up to two names, comma-separated, each read by name(); false when the list
// cannot be read. A name given twice counts once. Never looks past the third.
template <typename T, typename Name>
bool ReadList(std::string_view value, T (&out)[BindingSlots], T none, Name name) {
    // The names are gathered here first, so a list refused halfway leaves the caller's bindings
    // untouched.
    T read[BindingSlots];
    for (T& slot : read) slot = none;
    int count = 0;
    if (!SameWord(value, NoneWord)) {
        size_t start = 0;
        for (;;) {
            const size_t comma = value.find(',', start);
            const std::string_view word = Trim(
                value.substr(start, comma == std::string_view::npos ? value.npos : comma - start));
            const T got = name(word);
            // One unknown or unusable name refuses the whole list, not just that name.
            if (got == none) return false;
            bool again = false;
            for (int s = 0; s < count; ++s) again = again || read[s] == got;
            if (!again) {
                // Tested only for a new name, so a repeat costs no slot: with two slots "x, y, x"
                // is accepted, while "x, y, z" fails at z.
                if (count == BindingSlots) return false;
                read[count++] = got;
            }
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        if (count == 0) return false;
    }
    // Every slot is copied, the unused ones as none, so a shorter list also clears what was bound
    // before.
    for (int s = 0; s < BindingSlots; ++s) out[s] = read[s];
    return true;
}

template <typename T, typename Name>
std::string WriteList(const T (&slots)[BindingSlots], T none, Name name) {
    std::string value;
    for (T slot : slots) {
        // An empty slot is skipped wherever it stands, so a pair of none and x is written as just
        // x, and x is in the first slot when read back. DropRepeats can leave such a gap.
        if (slot == none) continue;
        if (!value.empty()) value += ", ";
        value += name(slot);
    }
    return value.empty() ? std::string(NoneWord) : value;
}

template <int Action>
bool ReadKeys(std::string_view value, Settings* s) {
    // A key must be allowed for this action and have a list name. Anything else becomes
    // NoKeyPosition, which makes ReadList refuse the line.
    const auto key = [](std::string_view word) {
        const uint16_t position = KeyPositionFromName(word);
        return IsBindableKey(Action, position, false) && KeyPositionHasListName(position)
                   ? position
                   : NoKeyPosition;
    };
    return ReadList(value, s->bindings.keys[Action], NoKeyPosition, key);
}

template <int Action>
std::string WriteKeys(const Settings& s) {
    return WriteList(s.bindings.keys[Action], NoKeyPosition, KeyPositionName);
}

template <int Action>
bool ReadPads(std::string_view value, Settings* s) {
    // Unlike the check for keys, this one does not depend on the action; a button that cannot be
    // bound becomes NoPadButton and the line is refused.
    const auto pad = [](std::string_view word) {
        const uint8_t button = PadButtonFromName(word);
        return IsBindablePadButton(button) ? button : NoPadButton;
    };
    return ReadList(value, s->bindings.pads[Action], NoPadButton, pad);
}

template <int Action>
std::string WritePads(const Settings& s) {
    return WriteList(s.bindings.pads[Action], NoPadButton, PadButtonName);
}

// A key or button two actions name stays with the first.
template <typename T>
void DropRepeats(T (&table)[ActionCount][BindingSlots], T none) {
    // Each slot is compared with those of lower-numbered actions only: if actions 0 and 2 both
    // hold position 30, action 2 loses it and action 0 keeps it. Equal slots within one action are
    // not compared here, since ReadList has already merged them.
    for (int a = 0; a < ActionCount; ++a)
        for (int s = 0; s < BindingSlots; ++s)
            for (int b = 0; b < a; ++b)
                for (int t = 0; t < BindingSlots; ++t)
                    if (table[a][s] != none && table[a][s] == table[b][t]) table[a][s] = none;
}

// The board's address: empty (no board), or one the client can reach
// (http:// or https://, no spaces); kept as written.
bool ReadBoardUrl(std::string_view value, Settings* s) {
    const std::string url(value);
    // The empty address is let through before BoardAddress is asked, because an empty result from
    // it means refusal.
    if (!url.empty() && BoardAddress(url).empty()) return false;
    s->boardUrl = url;
    return true;
}

std::string WriteBoardUrl(const Settings& s) {
    return s.boardUrl;
}

// The player's name on the board: empty, or one the board takes, as its
// box would have it (the line's value comes trimmed).
bool ReadBoardName(std::string_view value, Settings* s) {
    std::string name;
    // The copy into a string supplies the ending zero that c_str() promises and a string_view may
    // lack. An empty value skips the check and clears the name.
    if (!value.empty() && !TrimmedBoardName(std::string(value).c_str(), &name)) return false;
    s->boardName = name;
    return true;
}

std::string WriteBoardName(const Settings& s) {
    return s.boardName;
}

using H = OptionHandler;
using R = MenuRow;
using M = MenuMark;

// A menu item without a line, a line without a menu item, and the rows between.
constexpr OptionEntry Item(MenuTitle title, const char* label, uint32_t command, H handler,
                           bool ownWindowOnly = false) {
    // No settings key, reader or writer, so such a row works through its command alone. Members
    // left out at the end take their defaults.
    return {title, R::Item, label,   command, M::None, nullptr, ownWindowOnly,
            0,     handler, nullptr, false,   nullptr, nullptr};
}
constexpr OptionEntry Separator(MenuTitle title, bool ownWindowOnly = false) {
    return {title, R::Separator, nullptr, 0,     M::None, nullptr, ownWindowOnly,
            0,     H::None,      nullptr, false, nullptr, nullptr};
}
// The command is CommandWindowScale plus the scale, so Size(3, "3x") answers to CommandWindowScale
// + 3; those four values must not be used by another command. The sizes carry no settings key, as
// the heading row above them holds "window-scale" for all four.
constexpr OptionEntry Size(int scale, const char* label) {
    return {TitleOptions, R::Item, label, CommandWindowScale + static_cast<uint32_t>(scale),
            M::Dot,       nullptr, true,  scale,
            H::Options,   nullptr, false, nullptr,
            nullptr};
}
// Has no title and command 0, so FindOption cannot reach it; the row serves only to tie a settings
// key to the bindings of one action.
template <int Action>
constexpr OptionEntry KeyLine(const char* key) {
    return {TitleNone, R::None, nullptr, 0,     M::None,          nullptr,           false,
            0,         H::None, key,     false, ReadKeys<Action>, WriteKeys<Action>, true};
}
template <int Action>
constexpr OptionEntry PadLine(const char* key) {
    return {TitleNone, R::None, nullptr, 0,     M::None,          nullptr,           false,
            0,         H::None, key,     false, ReadPads<Action>, WritePads<Action>, true};
}
}  // namespace

// Top to bottom as the menus show them, then the lines the Controls screen sets.
const OptionEntry OptionEntries[] = {
    Item(TitleMenu, "Reset", CommandReset, H::Window),
    Item(TitleMenu, "Volume", CommandVolume, H::Window, true),
    Item(TitleMenu, "About", CommandAbout, H::Window),
    Separator(TitleMenu),
    Item(TitleMenu, "Close", CommandClose, H::Window),

    {TitleOptions, R::Heading, "Window size", 0, M::None, nullptr, true, 0, H::None, "window-scale",
     true, ReadScale, WriteScale},
    Size(1, "1x"),
    Size(2, "2x"),
    Size(3, "3x"),
    Size(4, "4x"),
    {TitleOptions, R::Item, "Full screen", CommandFullScreen, M::Check, "Alt+Enter", true, 0,
     H::Options, "full-screen", true, ReadOnOff<&Settings::fullScreen>,
     WriteOnOff<&Settings::fullScreen>},
    Separator(TitleOptions, true),
    {TitleOptions, R::Item, "Music", CommandMusic, M::Check, nullptr, false, 0, H::Options, "music",
     true, ReadOnOff<&Settings::music>, WriteOnOff<&Settings::music>},
    {TitleOptions, R::Item, "Sound effects", CommandSoundEffects, M::Check, nullptr, false, 0,
     H::Options, "sound-effects", true, ReadOnOff<&Settings::soundEffects>,
     WriteOnOff<&Settings::soundEffects>},
    {TitleOptions, R::Item, "Music volume", CommandMusicVolume, M::None, nullptr, false, 0,
     H::Controls, "music-volume", false, ReadLevel<&Settings::musicVolume>,
     WriteLevel<&Settings::musicVolume>},
    {TitleOptions, R::Item, "Effects volume", CommandEffectsVolume, M::None, nullptr, false, 0,
     H::Controls, "effects-volume", false, ReadLevel<&Settings::effectsVolume>,
     WriteLevel<&Settings::effectsVolume>},
    Separator(TitleOptions),
    {TitleOptions, R::Item, "Pause when focus is lost", CommandPauseOnFocusLoss, M::Check, nullptr,
     false, 0, H::Controls, "pause-on-focus-loss", false, ReadOnOff<&Settings::pauseOnFocusLoss>,
     WriteOnOff<&Settings::pauseOnFocusLoss>},
    Item(TitleOptions, "Controls...", CommandControls, H::Controls),
    // The recorded games.
    Separator(TitleOptions),
    {TitleOptions, R::Item, "Demo on the title", CommandDemoOnTitle, M::Check, nullptr, false, 0,
     H::Options, "demo-on-title", true, ReadOnOff<&Settings::demoOnTitle>,
     WriteOnOff<&Settings::demoOnTitle>},
    Item(TitleOptions, "Best games...", CommandBestGames, H::Window),
    // The score board.
    Separator(TitleOptions),
    Item(TitleOptions, "Score board...", CommandScoreBoard, H::Window),
    {TitleOptions, R::Item, "Day's game", CommandDayGame, M::None, nullptr, false, 0, H::Window,
     nullptr, false, nullptr, nullptr, false, MenuPresence::DayGameKnown},

    KeyLine<ActionLane1>("key-lane-1"),
    KeyLine<ActionLane2>("key-lane-2"),
    KeyLine<ActionLane3>("key-lane-3"),
    KeyLine<ActionStart>("key-start"),
    KeyLine<ActionPause>("key-pause"),
    PadLine<ActionLane1>("pad-lane-1"),
    PadLine<ActionLane2>("pad-lane-2"),
    PadLine<ActionLane3>("pad-lane-3"),
    PadLine<ActionStart>("pad-start"),
    PadLine<ActionPause>("pad-pause"),

    // The score board's lines; its box in Options sets them.
    {TitleNone, R::None, nullptr, 0, M::None, nullptr, false, 0, H::None, "board-url", false,
     ReadBoardUrl, WriteBoardUrl},
    {TitleNone, R::None, nullptr, 0, M::None, nullptr, false, 0, H::None, "board-name", false,
     ReadBoardName, WriteBoardName},
};
const int OptionEntryCount = sizeof OptionEntries / sizeof OptionEntries[0];
// Stops the build when the table outgrows MaxOptionEntries; raise that limit along with the rows.
static_assert(sizeof OptionEntries / sizeof OptionEntries[0] <= MaxOptionEntries);

const OptionEntry* FindOption(uint32_t command) {
    // Separators, the heading and the plain settings lines all carry command 0, so without this
    // test a search for 0 would return one of them instead of null.
    if (command == 0) return nullptr;
    for (const OptionEntry& entry : OptionEntries)
        if (entry.command == command) return &entry;
    return nullptr;
}

// Keys and pad buttons are settled apart, as their numbers are unrelated. An action that loses its
// last binding here stays unbound and is written as "none".
void SettleSettings(Settings* settings) {
    DropRepeats(settings->bindings.keys, NoKeyPosition);
    DropRepeats(settings->bindings.pads, NoPadButton);
}
