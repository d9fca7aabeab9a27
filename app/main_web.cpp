// The entry point in the browser: the persistent folder with the best score
// first, then the built-in resources and the whole program. When the program
// ends (Close), the page shows its closing screen.
#include "app/startup.h"
#include "platform/resources.h"
#include "platform/storage.h"
#include "resources/builtin_resources.h"

int main() {
    OpenPersistentFiles();
    SetResourceTable(BuiltinResources());
    return RunProgram();
}
