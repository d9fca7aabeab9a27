#include "platform/paths.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {
#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

std::string testFolder;

std::string FindProgramFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return ".";
    std::string folder = base;
    SDL_free(base);
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder.empty() ? "." : folder;
}
}  // namespace

const std::string& ProgramFolder() {
    static const std::string folder = FindProgramFolder();
    return testFolder.empty() ? folder : testFolder;
}

void SetProgramFolderForTesting(const std::string& folder) {
    testFolder = folder;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder + kSeparator + name;
}

bool IsAbsolutePath(const std::string& name) {
#if defined(_WIN32)
    return (name.size() > 1 && name[1] == ':') ||
           (!name.empty() && (name[0] == '\\' || name[0] == '/'));
#else
    return !name.empty() && name[0] == '/';
#endif
}

bool FileIsReadable(const std::string& path) {
    // A folder of that name is not the file asked for, though fopen opens one on Linux.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    std::fclose(file);
    return true;
}
