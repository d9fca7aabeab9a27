#include "app/instance_guard.h"

// Platforms without flock and local sockets: no guard, every start runs.
int CheckFirstInstance(InstanceGuard* guard, const char*) {
    guard->anotherRuns = false;
    return 1;
}
void ActivateFirstInstance(const char*) {}
int PublishWindow(InstanceGuard*, const char*, WindowHandle) {
    return 1;
}
void ReleaseGuard(InstanceGuard*) {}
const char* HandReplayToFirstInstance(const char*, const char*) {
    return "no other copy of the game can be reached here";
}
bool TakeHandedReplay(std::string*) {
    return false;
}
