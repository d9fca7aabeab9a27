// tobble-make-wavetable: computes the melody voices' wave table, 100 cycles of
// 256 signed bytes, and writes it raw (25600 bytes).
//
//   tobble-make-wavetable <output file>
#include <cstdio>
#include <fstream>

#include "resources/sounds/wavetable.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tobble-make-wavetable <output file>\n");
        return 2;
    }
    std::vector<uint8_t> table = synth::MakeWaveTable();
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(table.data()),
               static_cast<std::streamsize>(table.size()));
    if (!file) {
        std::fprintf(stderr, "tobble-make-wavetable: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
