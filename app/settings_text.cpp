#include "app/settings_text.h"

#include <cstddef>

namespace {
enum Key {
    KeyWindowScale,
    KeyFullScreen,
    KeyMusic,
    KeySoundEffects,
    KeyDemoOnTitle,
    KeyCount,
    KeyNone = KeyCount
};
constexpr const char* KeyNames[KeyCount] = {"window-scale", "full-screen", "music", "sound-effects",
                                            "demo-on-title"};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The key a line sets, with its value; KeyNone for every other line.
Key ReadLine(std::string_view line, std::string_view* value) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return KeyNone;
    const std::string_view name = Trim(line.substr(0, equals));
    for (int k = 0; k < KeyCount; ++k) {
        if (!SameWord(name, KeyNames[k])) continue;
        *value = Trim(line.substr(equals + 1));
        return static_cast<Key>(k);
    }
    return KeyNone;
}

constexpr const char* FileHeader =
    "# Tobble's settings. The game rewrites this file when they change in\n"
    "# its Options menu; lines it does not know are kept.\n";

// 1 on, 0 off, -1 not a switch.
int ReadSwitch(std::string_view v) {
    for (const char* on : {"on", "yes", "true", "1"})
        if (SameWord(v, on)) return 1;
    for (const char* off : {"off", "no", "false", "0"})
        if (SameWord(v, off)) return 0;
    return -1;
}

// 0 for auto, 1 to 4, -1 for anything else.
int ReadScale(std::string_view v) {
    if (SameWord(v, "auto")) return 0;
    if (v.size() == 1 && v[0] >= '1' && v[0] <= '4') return v[0] - '0';
    return -1;
}

void Apply(Key key, std::string_view value, Settings* settings) {
    if (key == KeyWindowScale) {
        const int scale = ReadScale(value);
        if (scale >= 0) settings->windowScale = scale;
        return;
    }
    const int on = ReadSwitch(value);
    if (on < 0) return;
    if (key == KeyFullScreen) settings->fullScreen = on;
    if (key == KeyMusic) settings->music = on;
    if (key == KeySoundEffects) settings->soundEffects = on;
    if (key == KeyDemoOnTitle) settings->demoOnTitle = on;
}

std::string Line(Key key, const Settings& s) {
    std::string value;
    switch (key) {
        case KeyWindowScale:
            value = s.windowScale >= 1 && s.windowScale <= 4
                        ? std::string(1, static_cast<char>('0' + s.windowScale))
                        : "auto";
            break;
        case KeyFullScreen:
            value = s.fullScreen ? "on" : "off";
            break;
        case KeyMusic:
            value = s.music ? "on" : "off";
            break;
        case KeyDemoOnTitle:
            value = s.demoOnTitle ? "on" : "off";
            break;
        default:
            value = s.soundEffects ? "on" : "off";
            break;
    }
    return std::string(KeyNames[key]) + " = " + value;
}

// A byte-order mark some editors put before the first line: kept, never read
// as part of the first key.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutMark(std::string_view text) {
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        text.remove_prefix(ByteOrderMark.size());
    return text;
}

// Calls each(line, end) for every line; end is where its line break starts.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        each(text.substr(start, end - start), start, end);
        start = end + 1;
    }
}
}  // namespace

Settings ParseSettings(std::string_view text) {
    Settings settings = DefaultSettings;
    ForEachLine(WithoutMark(text), [&](std::string_view line, size_t, size_t) {
        std::string_view value;
        const Key key = ReadLine(line, &value);
        if (key != KeyNone) Apply(key, value, &settings);
    });
    return settings;
}

namespace {
// The old text with the lines of the changed keys set to the settings, and
// the keys it lacks added: a changed one with its new value, any other with
// the default, which is what its absence meant.
std::string Rewrite(std::string_view oldText, const Settings& settings, const bool changed[]) {
    const std::string_view body = WithoutMark(oldText);
    std::string text(oldText.substr(0, oldText.size() - body.size()));
    text.reserve(oldText.size() + 96);
    bool written[KeyCount] = {};
    ForEachLine(body, [&](std::string_view line, size_t start, size_t end) {
        std::string_view value;
        const Key key = ReadLine(line, &value);
        if (key == KeyNone || !changed[key]) {
            text.append(body.substr(start, end - start));
        } else {
            text += Line(key, settings);
            if (!line.empty() && line.back() == '\r') text += '\r';  // the file's own line ends
        }
        if (key != KeyNone) written[key] = true;
        if (end < body.size()) text += '\n';
    });
    if (!text.empty() && text.back() != '\n' && !body.empty()) text += '\n';
    if (body.empty()) text += FileHeader;
    for (int k = 0; k < KeyCount; ++k)
        if (!written[k])
            text += Line(static_cast<Key>(k), changed[k] ? settings : DefaultSettings) + "\n";
    return text;
}
}  // namespace

std::string FormatSettings(std::string_view oldText, const Settings& settings) {
    bool changed[KeyCount];
    for (bool& c : changed) c = true;
    return Rewrite(oldText, settings, changed);
}

std::string FormatSettings(std::string_view oldText, const Settings& before,
                           const Settings& after) {
    bool changed[KeyCount];
    for (int k = 0; k < KeyCount; ++k)
        changed[k] = Line(static_cast<Key>(k), before) != Line(static_cast<Key>(k), after);
    return Rewrite(oldText, after, changed);
}

namespace {
// The value of a line that sets key, if it does.
bool LineSets(std::string_view line, std::string_view key, std::string_view* value) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || !SameWord(Trim(line.substr(0, equals)), key))
        return false;
    *value = Trim(line.substr(equals + 1));
    return true;
}
}  // namespace

size_t NextSettingValue(std::string_view text, std::string_view key, size_t from,
                        std::string_view* value) {
    const size_t mark = text.size() - WithoutMark(text).size();
    if (from < mark) from = mark;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        if (LineSets(line, key, value)) return from;
    }
    return std::string_view::npos;
}

std::string WithSettingValue(std::string_view oldText, std::string_view key,
                             std::string_view value) {
    const std::string_view body = WithoutMark(oldText);
    std::string text(oldText.substr(0, oldText.size() - body.size()));
    text.reserve(oldText.size() + key.size() + value.size() + 8);
    const std::string line = std::string(key) + " = " + std::string(value);
    bool written = false;
    ForEachLine(body, [&](std::string_view old, size_t start, size_t end) {
        std::string_view ignored;
        if (LineSets(old, key, &ignored)) {
            text += line;
            if (!old.empty() && old.back() == '\r') text += '\r';  // the file's own line ends
            written = true;
        } else {
            text.append(body.substr(start, end - start));
        }
        if (end < body.size()) text += '\n';
    });
    if (!text.empty() && text.back() != '\n' && !body.empty()) text += '\n';
    if (body.empty()) text += FileHeader;
    if (!written) text += line + "\n";
    return text;
}

int ReadSettingSwitch(std::string_view value) {
    return ReadSwitch(value);
}
