#include "app/instance_guard.h"

// Guards that keep no files (Windows' names live in the session's own
// namespace; elsewhere there is no guard): no folder, no desktop part.
std::string InstanceDirectory() {
    return {};
}
void SetStandardRuntimeDirectoryForTesting(const std::string&) {}
std::string DesktopName() {
    return {};
}
std::string InstanceFilePath(const char*, const char*) {
    return {};
}
