#pragma once
// Builds RIFF WAVE bytes chunk by chunk for the sound tests.
#include <cstdint>
#include <string>
#include <vector>

namespace sound_test {

struct WaveSpec {
    const char* riff = "RIFF";
    const char* wave = "WAVE";
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 8;
    uint32_t fmtSize = 18;  // 16 or 18
    bool fact = true;
};

inline void Put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
inline void Put16(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 2; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
inline void PutId(std::vector<unsigned char>& b, const char* id) {
    b.insert(b.end(), id, id + 4);
}

// A chunk with its declared size; the body may be shorter than declared.
inline void PutChunk(std::vector<unsigned char>& b, const char* id, uint32_t declared,
                     const std::vector<unsigned char>& body) {
    PutId(b, id);
    Put32(b, declared);
    b.insert(b.end(), body.begin(), body.end());
}

// Header and format chunk (and a "fact" chunk), without the data chunk.
inline std::vector<unsigned char> WaveHead(const WaveSpec& s) {
    std::vector<unsigned char> b;
    PutId(b, s.riff);
    Put32(b, 0);
    PutId(b, s.wave);
    PutId(b, "fmt ");
    Put32(b, s.fmtSize);
    Put16(b, s.tag);
    Put16(b, s.channels);
    Put32(b, s.rate);
    Put32(b, s.rate * s.channels * s.bits / 8);
    Put16(b, s.channels * s.bits / 8);
    Put16(b, s.bits);
    if (s.fmtSize == 18) Put16(b, 0);
    if (s.fact) PutChunk(b, "fact", 4, {1, 0, 0, 0});
    return b;
}

// A whole file: head, then a "data" chunk with the samples.
inline std::vector<unsigned char> Wave(const WaveSpec& s,
                                       const std::vector<unsigned char>& samples) {
    std::vector<unsigned char> b = WaveHead(s);
    PutChunk(b, "data", static_cast<uint32_t>(samples.size()), samples);
    return b;
}

}  // namespace sound_test
