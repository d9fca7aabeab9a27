#include "app/settings.h"

#include <string>

#include "platform/atomic_file.h"
#include "platform/config_folder.h"
#include "platform/paths.h"
#include "platform/small_file.h"

namespace {
struct SettingsFile {
    Settings settings;
    std::string folder;
    std::string text;  // as read or last written, for the lines we do not know
    bool writable;     // false when a file there could not be read
};
SettingsFile file{DefaultSettings, {}, {}, false};
}  // namespace

void LoadSettings() {
    file = SettingsFile{DefaultSettings, SettingsFolder(), {}, false};
    if (file.folder.empty()) return;
    switch (ReadSmallFile(JoinPath(file.folder, SettingsFileName), SettingsFileLimit, &file.text)) {
        case SmallFileRead::Read:
            file.settings = ParseSettings(file.text);
            file.writable = true;
            break;
        case SmallFileRead::Missing:
            file.text.clear();
            file.writable = true;
            break;
        case SmallFileRead::Refused:
            file.text.clear();
            break;
    }
}

const Settings& SavedSettings() {
    return file.settings;
}

bool SaveSettings(const Settings& settings) {
    file.settings = settings;
    if (!file.writable || !MakeSettingsFolder(file.folder)) return false;
    std::string text = FormatSettings(file.text, settings);
    if (!ReplaceFileAtomically(JoinPath(file.folder, SettingsFileName).c_str(), text.data(),
                               text.size()))
        return false;
    file.text = std::move(text);
    return true;
}
