#pragma once
// The folder of the running executable, where the LOVE marker and the loose
// character sheet are looked for. Paths are UTF-8 text on every platform.
// Linux and the browser: paths_sdl.cpp (SDL_GetBasePath); Windows:
// paths_windows.cpp (the module's path through the wide-character calls, so
// any folder name works).
#include <string>

// The program's folder without a trailing separator, or "." when the system cannot tell.
const std::string& ProgramFolder();
// Replaces the folder for tests (an empty string restores the real one).
void SetProgramFolderForTesting(const std::string& folder);
// folder + separator + name, with the platform's separator.
std::string JoinPath(const std::string& folder, const std::string& name);
// True when name is an absolute path on this platform.
bool IsAbsolutePath(const std::string& name);
// True when name in the program's folder is a regular file that can be opened
// for reading (FileIsReadable); false, too, when memory runs out.
bool ProgramFileIsReadable(const char* name);
