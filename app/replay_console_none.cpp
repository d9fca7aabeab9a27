// Standard output and error are the terminal's already.
#include "app/replay_console.h"

void UseStartingConsole() {}
