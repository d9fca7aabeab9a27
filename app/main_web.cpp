// The entry point in the browser: the persistent folder with the best score
// first, then the built-in resources and the whole program. The page passes
// --replay FILE when its address names a recorded game to watch (web/watch.js);
// it is played first, as on the desktop. When the program ends (Close), the
// page shows its closing screen.
#include "app/command_line.h"
#include "app/startup.h"
#include "platform/resources.h"
#include "platform/storage.h"
#include "resources/builtin_resources.h"

int main(int argc, char** argv) {
    OpenPersistentFiles();
    SetResourceTable(BuiltinResources());
    const CommandLine line = ParseCommandLine(argc, argv);
    const char* replay = line.action == CommandLineAction::Run ? line.replay : nullptr;
    return RunProgram(DefaultLaunchOptions, replay);
}
