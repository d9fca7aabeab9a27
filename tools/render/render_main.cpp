// tobble-render: see render.h and docs/tools.md.
#include "resources/builtin_resources.h"
#include "tools/render/render.h"

int main(int argc, char** argv) {
    SetResourceTable(BuiltinResources());
    return RunRender(argc, argv);
}
