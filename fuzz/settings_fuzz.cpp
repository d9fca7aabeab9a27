// Feeds arbitrary bytes to the settings file's reader and writer, both as
// text and as the file itself in a configuration folder of this process's
// own, and checks that nothing out of range comes out, that what the game
// writes reads back as what it meant (a whole rewrite and a change of some
// keys alike), that rewriting keeps every line it does not know, that the file
// reads as the text does, and that a change never leaves a file the next
// start would refuse.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/settings.h"

namespace {
bool Same(const Settings& a, const Settings& b) {
    return a.windowScale == b.windowScale && a.fullScreen == b.fullScreen && a.music == b.music &&
           a.soundEffects == b.soundEffects && a.demoOnTitle == b.demoOnTitle &&
           a.bindings == b.bindings && a.musicVolume == b.musicVolume &&
           a.effectsVolume == b.effectsVolume && a.pauseOnFocusLoss == b.pauseOnFocusLoss &&
           a.boardUrl == b.boardUrl && a.boardName == b.boardName;
}

// The same keys and buttons for each action, in whichever slots.
template <typename T>
bool SameSlots(const T (&a)[BindingSlots], const T (&b)[BindingSlots], T none) {
    for (int round = 0; round < 2; ++round)
        for (T x : round ? b : a) {
            if (x == none) continue;
            bool found = false;
            for (T y : round ? a : b) found = found || x == y;
            if (!found) return false;
        }
    return true;
}
bool SameBindings(const Bindings& a, const Bindings& b) {
    for (int action = 0; action < ActionCount; ++action)
        if (!SameSlots(a.keys[action], b.keys[action], NoKeyPosition) ||
            !SameSlots(a.pads[action], b.pads[action], NoPadButton))
            return false;
    return true;
}

// Every line of the input that is not one of ours appears in the output in
// the same order: the output is the input with some lines replaced.
bool KeepsUnknownLines(std::string_view in, std::string_view out, const Settings& s) {
    size_t at = 0;
    size_t start = 0;
    while (start < in.size()) {
        size_t end = in.find('\n', start);
        if (end == std::string_view::npos) end = in.size();
        const std::string_view line = in.substr(start, end - start);
        start = end + 1;
        // A line of ours parses into a change on its own; anything else is kept.
        if (!Same(ParseSettings(std::string(line) + "\n"), DefaultSettings) ||
            FormatSettings(line, s).find(line) == std::string::npos)
            continue;
        const size_t found = out.find(line, at);
        if (found == std::string_view::npos) return false;
        at = found + line.size();
    }
    return true;
}

// The configuration folder of this process alone, so parallel workers never
// read each other's files.
const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tobble-settings-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();  // nowhere of its own to write
        std::string f = made;
        setenv("XDG_CONFIG_HOME", f.c_str(), 1);
        return f;
    }();
    static const bool cleaned = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return true;
    }();
    (void)cleaned;
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Settings parsed = ParseSettings(text);
    if (parsed.windowScale < 0 || parsed.windowScale > 4) __builtin_trap();

    // The controls' lines: levels in range, no key or button bound twice, and
    // every line as the game writes it reads back as what it meant.
    const Settings& controls = parsed;
    if (controls.musicVolume < 0 || controls.musicVolume > 10 || controls.effectsVolume < 0 ||
        controls.effectsVolume > 10)
        __builtin_trap();
    for (int a = 0; a < ActionCount; ++a)
        for (int s = 0; s < BindingSlots; ++s) {
            const uint16_t key = controls.bindings.keys[a][s];
            if (key != NoKeyPosition && ActionOfKey(controls.bindings, key, nullptr) != a)
                __builtin_trap();
            const uint8_t pad = controls.bindings.pads[a][s];
            if (pad != NoPadButton && ActionOfPadButton(controls.bindings, pad) != a)
                __builtin_trap();
        }
    const std::string rewritten = FormatSettings(text, controls);
    if (!SameBindings(ParseSettings(rewritten).bindings, controls.bindings)) __builtin_trap();

    const Settings wanted{static_cast<int32_t>(size % 5), size % 2 == 0, size % 3 == 0,
                          size % 7 != 0};
    const std::string written = FormatSettings(text, wanted);
    if (!Same(ParseSettings(written), wanted)) __builtin_trap();
    if (FormatSettings(written, wanted) != written) __builtin_trap();
    if (size < 4096 && !KeepsUnknownLines(text, written, wanted)) __builtin_trap();
    if (!Same(ParseSettings(FormatSettings(text, parsed, wanted)), wanted)) __builtin_trap();

    const std::string path = Folder() + "/tobble/settings.ini";
    std::remove(path.c_str());
    LoadSettings();
    if (!SaveSettings(wanted)) return 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    LoadSettings();
    const Settings read = size <= SettingsFileLimit ? parsed : DefaultSettings;
    if (!Same(SavedSettings(), read)) __builtin_trap();
    SaveSettings({static_cast<int32_t>((size + 1) % 5), size % 2 != 0, true, false});
    std::error_code unknown;
    const auto now = std::filesystem::file_size(path, unknown);
    if (!unknown && size <= SettingsFileLimit && now > SettingsFileLimit) __builtin_trap();
    return 0;
}
