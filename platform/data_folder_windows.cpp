// Windows: replays in %APPDATA%\Tobble\replays, beside the settings; the
// user's roaming application data is the user's alone. A link or junction in
// its place (a reparse point) is refused.
#include <windows.h>

#include "platform/config_folder.h"
#include "platform/data_folder.h"
#include "platform/wide_text_windows.h"

std::string ReplayFolder() {
    const std::string settings = SettingsFolder();
    return settings.empty() ? "" : settings + "\\replays";
}

std::string OutboxFolder() {
    const std::string settings = SettingsFolder();
    return settings.empty() ? "" : settings + "\\outbox";
}

bool ReplayFolderIsPrivate(const std::string& folder) {
    if (folder.empty()) return false;
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool MakeReplayFolder(const std::string& folder) {
    return !folder.empty() && MakeSettingsFolder(folder) && ReplayFolderIsPrivate(folder);
}
