/*
 * Turns float samples into bytes and wraps them in a WAVE header built field by field, low byte
 * first. WriteWaveFile chains the steps: convert, add the header, write to disk.
 */
#include "resources/sounds/wave_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace synth {
namespace {
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> ToUnsigned8(const Samples& s) {
    std::vector<uint8_t> out;
    out.reserve(s.size());
    for (float v : s) {
        // Full scale maps evenly around 128: -1 gives 1, 0 gives 128 and 1 gives 255. Louder
        // samples are held at those ends, so byte 0 is not produced.
        long u = std::lround(128.0 + v * 127.0);
        out.push_back(static_cast<uint8_t>(std::clamp(u, 1L, 255L)));
    }
    return out;
}

std::vector<uint8_t> WaveFileBytes(const std::vector<uint8_t>& samples) {
    const uint32_t n = static_cast<uint32_t>(samples.size());
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte head: 4 for "WAVE", 26 for "fmt ", 12 for "fact" and
    // 8 for the head of "data" make 50, plus the samples.
    Put32(out, 50 + n);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 18);
    Put16(out, 1);     // PCM
    Put16(out, 1);     // mono
    Put32(out, Rate);  // samples per second
    Put32(out, Rate);  // bytes per second
    Put16(out, 1);     // block alignment
    Put16(out, 8);     // bits per sample
    Put16(out, 0);     // extra size
    PutTag(out, "fact");
    Put32(out, 4);
    Put32(out, n);
    PutTag(out, "data");
    Put32(out, n);
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

bool WriteWaveFile(const std::string& path, const Samples& s) {
    std::vector<uint8_t> bytes = WaveFileBytes(ToUnsigned8(s));
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // If the open failed, the write does nothing and the stream still tests false here.
    return static_cast<bool>(file);
}

}  // namespace synth
