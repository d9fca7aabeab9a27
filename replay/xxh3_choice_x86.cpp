// x86-64 processors (the Linux and Windows builds): AVX2 where the processor
// has it, else SSE2, which every one has.
#include "replay/xxh3_run.h"

TileXxh3Function ChooseTileXxh3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? TileXxh3Avx2 : TileXxh3Plain;
}

int TileXxh3Forms(TileXxh3Function forms[2]) {
    __builtin_cpu_init();
    forms[0] = TileXxh3Plain;
    if (!__builtin_cpu_supports("avx2")) return 1;
    forms[1] = TileXxh3Avx2;
    return 2;
}
