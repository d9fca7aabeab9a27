/*
 * Finds the folder the program runs from and builds paths in it. SDL is asked once and the answer
 * kept. A non-empty test folder takes its place in ProgramFolder, and so in ProgramFileIsReadable.
 */
#include "platform/paths.h"

#include <SDL.h>

#include <new>

#include "platform/file_read.h"

namespace {
constexpr char kSeparator = '/';

std::string testFolder;

// "/opt/game/" becomes "/opt/game", while a lone "/" stays.
std::string FindProgramFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return ".";
    std::string folder;
    try {
        folder = base;
    } catch (const std::bad_alloc&) {
    }
    // Reached even when the copy ran out of memory, so SDL's buffer is freed either way.
    SDL_free(base);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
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
    return !name.empty() && name[0] == '/';
}

bool ProgramFileIsReadable(const char* name) {
    try {
        return FileIsReadable(JoinPath(ProgramFolder(), name).c_str());
    } catch (const std::bad_alloc&) {
        return false;
    }
}
