#pragma once
// The platform's half of the program-folder seam (platform/paths.h), which
// platform/paths_common.cpp builds on.

#include <string>

// The folder of the running executable, without the trailing separator; "."
// when it cannot be found.
std::string FindProgramFolder();
// The separator JoinPath puts between a folder and a name.
char PathSeparator();
