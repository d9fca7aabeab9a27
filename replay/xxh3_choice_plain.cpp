// Processors without a faster form built here (WebAssembly among them).
#include "replay/xxh3_run.h"

TileXxh3Function ChooseTileXxh3() {
    return TileXxh3Plain;
}
