#include "app/about_box.h"

// Placeholder until the About box lands.
int RunAboutBox(WindowHandle) { return 1; }
