// The settings folder of Windows' convention: Tobble in the user's roaming
// application data, %APPDATA%\Tobble, which only the user can write. The
// variable is read first (as the convention names it, and so tests can point
// it elsewhere); without it the system's known folder serves.
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/config_folder.h"
#include "platform/wide_text_windows.h"

namespace {
// "X:\..." or "\\server\share\...": relative folders are passed over.
bool IsFullPath(const std::wstring& path) {
    if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) return true;
    return path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
}

std::wstring ApplicationData() {
    if (const wchar_t* variable = _wgetenv(L"APPDATA")) {
        if (IsFullPath(variable)) return variable;
    }
    PWSTR known = nullptr;
    std::wstring folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &known) == S_OK &&
        known && IsFullPath(known))
        folder = known;
    CoTaskMemFree(known);
    return folder;
}
}  // namespace

std::string SettingsFolder() {
    std::wstring folder = ApplicationData();
    if (folder.empty()) return "";
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return Utf8FromWide(folder + L"\\Tobble");
}

bool MakeSettingsFolder(const std::string& folder) {
    const std::wstring wide = WideFromUtf8(folder);
    if (!IsFullPath(wide)) return false;
    // Each missing level in turn, from the first below the drive or share down.
    const size_t first =
        wide[1] == L':' ? 3 : wide.find_first_of(L"\\/", wide.find_first_of(L"\\/", 2) + 1);
    for (size_t at = wide.find_first_of(L"\\/", first);
         at != std::wstring::npos && first != std::wstring::npos;
         at = wide.find_first_of(L"\\/", at + 1)) {
        const std::wstring level = wide.substr(0, at);
        if (!CreateDirectoryW(level.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string SettingsFilePath(const std::string& folder, const char* name, std::string*) {
    return folder + "\\" + name;
}
