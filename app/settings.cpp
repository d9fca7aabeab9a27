#include "app/settings.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/config_folder.h"
#include "platform/file_read.h"

namespace {
struct SettingsFile {
    Settings settings;  // as read, then as last changed: what the next change is measured from
    std::string folder;
    bool writable;  // false when a file there could not be read, or may not be
    bool told;      // the player has been told why a change was not written
};
SettingsFile file{DefaultSettings, {}, false, false};

// Once a run, on standard error: why the settings file is left alone.
void Tell(const std::string& why) {
    if (file.told || why.empty()) return;
    file.told = true;
    std::fprintf(stderr, "tobble: %s\n", why.c_str());
}

void Load() {
    file.folder = SettingsFolder();
    if (file.folder.empty()) return;
    std::string why;
    const std::string path = SettingsFilePath(file.folder, SettingsFileName, &why);
    if (path.empty()) {
        Tell(why);
        return;
    }
    std::vector<unsigned char> bytes;
    switch (ReadWholeFile(path.c_str(), SettingsFileLimit, &bytes)) {
        case FileRead::Done:
            file.settings = ParseSettings(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            file.writable = true;
            break;
        case FileRead::Missing:
            file.writable = true;
            break;
        case FileRead::Refused:
            break;
    }
}

// The file is read again just before it is replaced, and only what changed
// is rewritten in it: another copy of the game sharing the folder, or the
// player with an editor, may have changed it since the start.
template <typename Change>
bool Rewrite(Change change) {
    if (!file.writable || !MakeSettingsFolder(file.folder)) return false;
    std::string why;
    const std::string path = SettingsFilePath(file.folder, SettingsFileName, &why);
    if (path.empty()) {
        Tell(why);
        return false;
    }
    std::vector<unsigned char> bytes;
    if (ReadWholeFile(path.c_str(), SettingsFileLimit, &bytes) == FileRead::Refused) return false;
    const std::string current(bytes.begin(), bytes.end());
    std::string text = change(current);
    // Never a file the next start would refuse to read.
    if (text.size() > SettingsFileLimit) {
        Tell(path + " would grow past " + std::to_string(SettingsFileLimit / 1024) +
             " KiB: the change holds for this run only");
        return false;
    }
    return text == current || ReplaceFileAtomically(path.c_str(), text.data(), text.size());
}

bool Save(const Settings& before, const Settings& after) {
    return Rewrite(
        [&](const std::string& current) { return FormatSettings(current, before, after); });
}
}  // namespace

// Short of memory the settings are the defaults, or stay unwritten: the game
// plays on either way.
void LoadSettings() {
    file = SettingsFile{DefaultSettings, {}, false, false};
    try {
        Load();
    } catch (const std::bad_alloc&) {
        file = SettingsFile{DefaultSettings, {}, false, file.told};
    }
}

const Settings& SavedSettings() {
    return file.settings;
}

bool SaveSettings(const Settings& settings) {
    const Settings before = file.settings;
    file.settings = settings;
    try {
        return Save(before, settings);
    } catch (const std::bad_alloc&) {
        return false;
    }
}
