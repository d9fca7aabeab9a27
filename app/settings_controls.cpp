/*
 * Turns the settings text into bindings, volumes and the focus switch, and turns those back into
 * line values. Reading starts from the defaults, lets each readable value overwrite its setting,
 * and only then takes repeated keys and buttons away from the later actions. A line number ties
 * both directions together: it picks the key name in the table, the setting the parser fills and
 * the value the writer gives. Nothing here keeps state between calls.
 */
#include "app/settings_controls.h"

#include "app/settings_text.h"
#include "input/key_names.h"
#include "sound/volume_levels.h"

namespace {
constexpr const char* LineKeys[ControlLineCount] = {
    "key-lane-1",   "key-lane-2",     "key-lane-3",         "key-start", "key-pause",
    "pad-lane-1",   "pad-lane-2",     "pad-lane-3",         "pad-start", "pad-pause",
    "music-volume", "effects-volume", "pause-on-focus-loss"};
constexpr int MusicLine = 2 * ActionCount;
constexpr int EffectsLine = MusicLine + 1;
constexpr int PauseLine = MusicLine + 2;
constexpr std::string_view NoneWord = "none";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsNone(std::string_view v) {
    if (v.size() != NoneWord.size()) return false;
    // Setting bit 0x20 folds capitals, so "None" matches too.
    for (size_t i = 0; i < v.size(); ++i)
        if ((v[i] | 0x20) != NoneWord[i]) return false;
    return true;
}

// Up to two names, comma-separated, each read by name(); false when the list
// cannot be read. A name given twice counts once. Never looks past the third.
template <typename T, typename Name>
bool ReadList(std::string_view value, T (&out)[BindingSlots], T none, Name name) {
    // The slots are changed even when the list is then refused, so callers pass scratch arrays and
    // copy them on success.
    for (T& slot : out) slot = none;
    if (IsNone(value)) return true;
    int count = 0;
    size_t start = 0;
    for (;;) {
        const size_t comma = value.find(',', start);
        const std::string_view word =
            Trim(value.substr(start, comma == std::string_view::npos ? value.npos : comma - start));
        const T read = name(word);
        if (read == none) return false;
        bool again = false;
        for (int s = 0; s < count; ++s) again = again || out[s] == read;
        if (!again) {
            // Tested after the repeat check: with two slots "1, 1, 2" fits, while "1, 2, 3" is
            // refused as a whole.
            if (count == BindingSlots) return false;
            out[count++] = read;
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return count > 0;
}

// 0 to 10, or -1.
int ReadLevel(std::string_view v) {
    // Two characters at most, so the sum below cannot overflow; "07" gives 7, and "11" is turned
    // down at the end.
    if (v.empty() || v.size() > 2) return -1;
    int level = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return -1;
        level = level * 10 + (c - '0');
    }
    return level <= MaxVolumeLevel ? level : -1;
}

// The last readable value of a line counts, as for the other settings.
template <typename Read>
void EachValue(std::string_view text, int line, Read read) {
    // The callback must leave its setting alone on a bad value, or an unreadable line would undo a
    // good one.
    std::string_view value;
    for (size_t at = 0; (at = NextSettingValue(text, LineKeys[line], at, &value)) != text.npos;)
        read(value);
}

// A key or button two actions name stays with the first.
template <typename T>
void DropRepeats(T (&table)[ActionCount][BindingSlots], T none) {
    // A dropped key leaves a hole, not a shift: lane 2 given "1, 2" while lane 1 has 1 ends with
    // an empty first slot and 2 in the second.
    for (int a = 0; a < ActionCount; ++a)
        for (int s = 0; s < BindingSlots; ++s)
            for (int b = 0; b < a; ++b)
                for (int t = 0; t < BindingSlots; ++t)
                    if (table[a][s] != none && table[a][s] == table[b][t]) table[a][s] = none;
}

template <typename T, typename Name>
std::string ListValue(const T (&slots)[BindingSlots], T none, Name name) {
    std::string value;
    for (T slot : slots) {
        if (slot == none) continue;
        if (!value.empty()) value += ", ";
        value += name(slot);
    }
    // Spelled out because ReadList takes "none" as a valid empty list, so the action stays unbound
    // on the next read instead of returning to its default.
    return value.empty() ? std::string(NoneWord) : value;
}
}  // namespace

ControlSettings DefaultControlSettings() {
    return {DefaultBindings(), MaxVolumeLevel, MaxVolumeLevel, false};
}

ControlSettings ParseControlSettings(std::string_view text) {
    ControlSettings settings = DefaultControlSettings();
    Bindings& b = settings.bindings;
    for (int action = 0; action < ActionCount; ++action) {
        EachValue(text, action, [&](std::string_view value) {
            uint16_t keys[BindingSlots];
            const auto key = [action](std::string_view word) {
                const uint16_t position = KeyPositionFromName(word);
                // A key that may not be bound becomes the none value, which makes ReadList refuse
                // the whole line.
                return IsBindableKey(action, position, false) && KeyPositionHasListName(position)
                           ? position
                           : NoKeyPosition;
            };
            if (ReadList(value, keys, NoKeyPosition, key))
                for (int s = 0; s < BindingSlots; ++s) b.keys[action][s] = keys[s];
        });
        EachValue(text, ActionCount + action, [&](std::string_view value) {
            uint8_t pads[BindingSlots];
            const auto pad = [](std::string_view word) {
                const uint8_t button = PadButtonFromName(word);
                return IsBindablePadButton(button) ? button : NoPadButton;
            };
            if (ReadList(value, pads, NoPadButton, pad))
                for (int s = 0; s < BindingSlots; ++s) b.pads[action][s] = pads[s];
        });
    }
    // Runs once all lines are in, since defaults count too: with no key-lane-1 line, "key-lane-2 =
    // 1" loses the 1 that lane 1 holds by default.
    DropRepeats(b.keys, NoKeyPosition);
    DropRepeats(b.pads, NoPadButton);
    EachValue(text, MusicLine, [&](std::string_view value) {
        if (const int level = ReadLevel(value); level >= 0) settings.musicVolume = level;
    });
    EachValue(text, EffectsLine, [&](std::string_view value) {
        if (const int level = ReadLevel(value); level >= 0) settings.effectsVolume = level;
    });
    EachValue(text, PauseLine, [&](std::string_view value) {
        if (const int on = ReadSettingSwitch(value); on >= 0) settings.pauseOnFocusLoss = on;
    });
    return settings;
}

const char* ControlLineKey(int line) {
    // A line out of range gives an empty string, not null.
    return line >= 0 && line < ControlLineCount ? LineKeys[line] : "";
}

std::string ControlLineValue(int line, const ControlSettings& s) {
    if (line >= 0 && line < ActionCount)
        return ListValue(s.bindings.keys[line], NoKeyPosition, KeyPositionName);
    if (line >= ActionCount && line < 2 * ActionCount)
        return ListValue(s.bindings.pads[line - ActionCount], NoPadButton, PadButtonName);
    if (line == MusicLine) return std::to_string(s.musicVolume);
    if (line == EffectsLine) return std::to_string(s.effectsVolume);
    if (line == PauseLine) return s.pauseOnFocusLoss ? "on" : "off";
    return "";
}
