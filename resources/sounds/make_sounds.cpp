// tobble-make-sounds: synthesises every built-in sound effect and drum sample
// into <output folder>/<name>.wav (PCM, mono, 8 bits, 22050 samples per second).
//
//   tobble-make-sounds <output folder>
#include <cstdio>
#include <string>

#include "resources/sounds/effects.h"
#include "resources/sounds/wave_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tobble-make-sounds <output folder>\n");
        return 2;
    }
    int count = 0;
    const synth::SoundRecipe* recipes = synth::SoundRecipes(&count);
    for (int i = 0; i < count; ++i) {
        std::string path = std::string(argv[1]) + "/" + recipes[i].name + ".wav";
        if (!synth::WriteWaveFile(path,
                                  recipes[i].make(synth::EvenSampleCount(recipes[i].seconds)))) {
            std::fprintf(stderr, "tobble-make-sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
