// The program folder from SDL (Linux and the browser).
#include <SDL.h>

#include <new>

#include "platform/paths.h"
#include "platform/program_folder.h"

// Running out of memory during the copy leaves folder empty, which gives "." after SDL's buffer is
// freed. Trailing slashes go, but a lone "/" stays, as it is the root.
std::string FindProgramFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return ".";
    std::string folder;
    try {
        folder = base;
    } catch (const std::bad_alloc&) {
    }
    SDL_free(base);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.empty() ? "." : folder;
}

bool IsAbsolutePath(const std::string& name) {
    return !name.empty() && name[0] == '/';
}

char PathSeparator() {
    return '/';
}
