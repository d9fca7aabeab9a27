#include "app/window/window_wait.h"

// No display connection a program can wait on: the frame wait is SDL's.
bool AttachDisplayWait(WindowHandle) {
    return false;
}
void DetachDisplayWait() {}
bool DisplayWaitAttached() {
    return false;
}
DisplayWaitEnd WaitOnDisplay(uint64_t) {
    return DisplayWaitEnd::Unavailable;
}
void InterruptDisplayWait() {}
