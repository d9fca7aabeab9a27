#include "app/window_proc.h"

// Placeholder until the window procedure lands.
int32_t AppActive = 0;
intptr_t MainWindowProc(WindowHandle, uint32_t, uint32_t, int32_t) { return 0; }
void ActivateApp() {}
void DeactivateApp() {}
int OpenVolumeControl(WindowHandle) { return 0; }
