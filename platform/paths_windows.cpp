#include <windows.h>

#include <new>
#include <string>

#include "platform/paths.h"
#include "platform/program_folder.h"
#include "platform/wide_text_windows.h"

namespace {
bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// The executable's full path, however long, through the wide-character call.
std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768) return {};  // longer than any path the system makes
        path.resize(path.size() * 2);
    }
}
}  // namespace

std::string FindProgramFolder() {
    std::wstring path = ModulePath();
    size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return ".";
    path.resize(slash);
    while (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
    std::string folder = Utf8FromWide(path);
    return folder.empty() ? "." : folder;
}

// "C:\x", "C:/x", "\\server\share\x" and "\x" (the current drive's root);
// "C:x" is relative to the current folder of drive C.
bool IsAbsolutePath(const std::string& name) {
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) return true;
    return name.size() > 2 && name[1] == ':' && (name[2] == '\\' || name[2] == '/');
}

char PathSeparator() {
    return '\\';
}
