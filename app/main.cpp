// The entry point: the built-in resources, then the whole program.
#include "app/startup.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

int main() {
    SetResourceTable(BuiltinResources());
    return RunProgram();
}
