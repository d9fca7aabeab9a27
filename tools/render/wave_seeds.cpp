// tobble-wave-seeds DIR: writes the seed files of the WAVE fuzz target, a few
// small files of every layout the readers meet, so that the fuzzer starts
// from well-formed input and mutates it from there.
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "tools/render/render.h"

namespace {
std::vector<unsigned char> Tone(int frames, int channels, int bits) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < frames; ++i) {
        const double x = std::sin(6.283185307 * i / 16);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                bytes.push_back(static_cast<unsigned char>(128 + std::lround(100 * x)));
            } else {
                const auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(20000 * x)));
                bytes.push_back(static_cast<unsigned char>(s & 0xff));
                bytes.push_back(static_cast<unsigned char>(s >> 8));
            }
        }
    }
    return bytes;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tobble-wave-seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<unsigned char> withList = WaveFileBytes({1, 8, 22050}, Tone(32, 1, 8), false);
    // A chunk of odd size before the data, which the walk passes over.
    const unsigned char list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c'};
    withList.insert(withList.begin() + 36, std::begin(list), std::end(list));
    const struct Seed {
        const char* name;
        std::vector<unsigned char> bytes;
    } seeds[] = {
        {"game_mono8.wav", WaveFileBytes({1, 8, 22050}, Tone(64, 1, 8), true)},
        {"plain_mono16.wav", WaveFileBytes({1, 16, 44100}, Tone(32, 1, 16), false)},
        {"game_stereo16.wav", WaveFileBytes({2, 16, 48000}, Tone(16, 2, 16), true)},
        {"plain_stereo8.wav", WaveFileBytes({2, 8, 11025}, Tone(16, 2, 8), false)},
        {"odd_chunk.wav", withList},
    };
    for (const Seed& seed : seeds) {
        if (!WriteFile(dir + "/" + seed.name, seed.bytes)) {
            std::fprintf(stderr, "tobble-wave-seeds: cannot write %s/%s\n", dir.c_str(), seed.name);
            return 1;
        }
    }
    return 0;
}
