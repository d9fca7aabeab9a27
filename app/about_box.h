#pragma once
// The modal About box: the game title, a release date, the maker and OK.
#include "platform/window_handle.h"

// Runs the box until OK, Enter or Space closes it (Escape does not).
// Returns 0 when the quit message arrived while it was open.
int RunAboutBox(WindowHandle window);
