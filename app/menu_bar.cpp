#include "app/menu_bar.h"

// Placeholder until the menu bar lands.
void InitMenuBar() {}
uint32_t RunMenuLoop(WindowHandle, int) { return 0; }
