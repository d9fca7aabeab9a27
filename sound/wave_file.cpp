#include "sound/wave_file.h"

#include <cstring>

namespace {
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool Is(const unsigned char* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// The 18-byte format record at offset 20: PCM, mono or stereo, 8 or 16 bits.
bool ReadFormat(const unsigned char* bytes, PcmFormat* format) {
    const unsigned char* record = bytes + 20;
    if (U16(record) != 1) return false;
    const int channels = U16(record + 2);
    const int bits = U16(record + 14);
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return false;
    const uint32_t rate = U32(record + 4);
    if (rate == 0 || rate > 0x7fffffff) return false;
    *format = {channels, bits, static_cast<int>(rate)};
    return true;
}
}  // namespace

int ReadWave(const unsigned char* bytes, size_t size, WaveData* out) {
    if (!bytes || size < 44) return 0;
    if (!Is(bytes, "RIFF") || !Is(bytes + 8, "WAVE") || !Is(bytes + 12, "fmt ")) return 0;
    PcmFormat format;
    if (!ReadFormat(bytes, &format)) return 0;
    // Chunks from offset 12 to the first "data". A chunk whose body runs past
    // the end cannot be skipped, and fails the load. No pad byte follows a
    // chunk of odd size in our resources, so none is skipped.
    size_t at = 12;
    while (size - at >= 8) {
        const size_t bodySize = U32(bytes + at + 4);
        const size_t body = at + 8;
        if (bodySize > size - body) return 0;
        if (Is(bytes + at, "data")) {
            *out = {format, bytes + body, bodySize};
            return 1;
        }
        at = body + bodySize;
    }
    return 0;
}

int ReadFixedLayoutWave(const unsigned char* bytes, size_t size, WaveData* out) {
    constexpr size_t SamplesAt = 58;
    if (!bytes || size < SamplesAt) return 0;
    if (!Is(bytes, "RIFF") || !Is(bytes + 8, "WAVE")) return 0;
    PcmFormat format;
    if (!ReadFormat(bytes, &format)) return 0;
    const size_t dataSize = U32(bytes + 54);
    if (dataSize > size - SamplesAt) return 0;
    *out = {format, bytes + SamplesAt, dataSize};
    return 1;
}
