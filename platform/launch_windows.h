#pragma once
// Windows only: where LaunchVolumeControl looks for the volume mixer.
#include <string>

// Tests: looks in folder (UTF-8) instead of the system folder; empty restores it.
void SetSystemFolderForTesting(const std::string& folder);
