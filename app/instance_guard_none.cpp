#include "app/instance_guard.h"

// Platforms without flock and local sockets: no guard, every start runs.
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
int CheckFirstInstance(InstanceGuard* guard, const char*) {
    guard->anotherRuns = false;
    return 1;
}
void ActivateFirstInstance(const char*) {}
int PublishWindow(InstanceGuard*, const char*, WindowHandle) {
    return 1;
}
void ReleaseGuard(InstanceGuard*) {}
