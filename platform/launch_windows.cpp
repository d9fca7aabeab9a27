#include "platform/launch_windows.h"

#include <windows.h>

#include <string>

#include "platform/launch.h"
#include "platform/wide_text_windows.h"

namespace {
// The mixer of today's systems first; the one it replaced last.
constexpr const wchar_t* VolumeControls[] = {L"SndVol.exe", L"Sndvol32.exe"};

std::wstring testFolder;

std::wstring SystemFolder() {
    if (!testFolder.empty()) return testFolder;
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(folder, length);
}

bool IsFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The program by its full path, with only its own quoted name as the command
// line: no shell, no search path, nothing from outside in the arguments.
bool Start(const std::wstring& program) {
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
}  // namespace

int LaunchVolumeControl() {
    const std::wstring folder = SystemFolder();
    if (folder.empty()) return 0;
    for (const wchar_t* name : VolumeControls) {
        const std::wstring program = folder + L"\\" + name;
        if (IsFile(program) && Start(program)) return 1;
    }
    return 0;
}

void SetSystemFolderForTesting(const std::string& folder) {
    testFolder = WideFromUtf8(folder);
}
