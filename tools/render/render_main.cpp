// tobble-render: see render.h and the README.
#include "resources/builtin_resources.h"
#include "tools/render/render.h"

int main(int argc, char** argv) {
    SetResourceTable(BuiltinResources());
    return RunRender(argc, argv);
}
