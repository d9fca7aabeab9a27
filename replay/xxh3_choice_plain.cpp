// Processors without a faster form built here (WebAssembly among them).
#include "replay/xxh3_run.h"

TileXxh3Function ChooseTileXxh3() {
    return TileXxh3Plain;
}

int TileXxh3Forms(TileXxh3Function forms[2]) {
    forms[0] = TileXxh3Plain;
    return 1;
}
