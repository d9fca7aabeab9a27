#include "app/settings.h"

#include <new>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/config_folder.h"
#include "platform/file_read.h"
#include "platform/paths.h"

namespace {
struct SettingsFile {
    Settings settings;
    std::string folder;
    std::string text;  // as read or last written, for the lines we do not know
    bool writable;     // false when a file there could not be read
};
SettingsFile file{DefaultSettings, {}, {}, false};

void Load() {
    file.folder = SettingsFolder();
    if (file.folder.empty()) return;
    std::vector<unsigned char> bytes;
    const std::string path = JoinPath(file.folder, SettingsFileName);
    switch (ReadWholeFile(path.c_str(), SettingsFileLimit, &bytes)) {
        case FileRead::Done:
            file.text.assign(bytes.begin(), bytes.end());
            file.settings = ParseSettings(file.text);
            file.writable = true;
            break;
        case FileRead::Missing:
            file.writable = true;
            break;
        case FileRead::Refused:
            break;
    }
}

bool Save(const Settings& settings) {
    if (!file.writable || !MakeSettingsFolder(file.folder)) return false;
    std::string text = FormatSettings(file.text, settings);
    const std::string path = JoinPath(file.folder, SettingsFileName);
    if (!ReplaceFileAtomically(path.c_str(), text.data(), text.size())) return false;
    file.text = std::move(text);
    return true;
}

bool SaveLine(std::string_view key, std::string_view value) {
    if (!file.writable || !MakeSettingsFolder(file.folder)) return false;
    std::string text = WithSettingValue(file.text, key, value);
    const std::string path = JoinPath(file.folder, SettingsFileName);
    if (!ReplaceFileAtomically(path.c_str(), text.data(), text.size())) return false;
    file.text = std::move(text);
    return true;
}
}  // namespace

// Short of memory the settings are the defaults, or stay unwritten: the game
// plays on either way.
void LoadSettings() {
    file = SettingsFile{DefaultSettings, {}, {}, false};
    try {
        Load();
    } catch (const std::bad_alloc&) {
        file = SettingsFile{DefaultSettings, {}, {}, false};
    }
}

const Settings& SavedSettings() {
    return file.settings;
}

bool SaveSettings(const Settings& settings) {
    file.settings = settings;
    try {
        return Save(settings);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::string_view SavedSettingsText() {
    return file.text;
}

bool SaveSettingLine(std::string_view key, std::string_view value) {
    try {
        return SaveLine(key, value);
    } catch (const std::bad_alloc&) {
        return false;
    }
}
