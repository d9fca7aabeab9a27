/*
 * Builds a folder path from the environment and makes folders from the root downwards, since mkdir
 * makes a single level and needs its parent there.
 */
#include "platform/xdg_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace {
bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}
}  // namespace

std::string XdgFolder(const char* variable, const char* underHome, const char* leaf) {
    const char* base = std::getenv(variable);
    if (IsAbsolute(base)) return std::string(base) + "/" + leaf;
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return std::string(home) + "/" + underHome + "/" + leaf;
    return "";
}

bool MakeFolderLevels(const std::string& folder) {
    if (folder.empty() || folder[0] != '/') return false;
    // The search starts past the leading slash: for /a/b/c the loop makes /a and /a/b, the return
    // line /a/b/c.
    for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
        const std::string level = folder.substr(0, at);
        if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}
