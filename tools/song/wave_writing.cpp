/*
 * Reads and writes whole files and builds two WAVE layouts in memory. Both layouts append to a
 * byte vector through the same small writers, which emit the low byte first as RIFF requires,
 * whatever the host's byte order. Chunk sizes are worked out before the samples are appended, so
 * nothing is patched afterwards.
 */
#include "tools/song/wave_writing.h"

#include <fstream>
#include <iterator>

namespace {
void PutU16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
void PutId(std::vector<unsigned char>& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(id[i]));
}

void PutFormat(std::vector<unsigned char>& out, const PcmFormat& format, uint32_t chunkSize) {
    // Stereo at 16 bits and 48000 Hz gives a blockAlign of 4 and a byte rate of 192000. chunkSize
    // must be 16 or 18; 18 adds an extension size of 0.
    const uint32_t blockAlign = static_cast<uint32_t>(format.channels * format.bitsPerSample / 8);
    PutId(out, "fmt ");
    PutU32(out, chunkSize);
    PutU16(out, 1);  // PCM
    PutU16(out, static_cast<uint32_t>(format.channels));
    PutU32(out, static_cast<uint32_t>(format.samplesPerSecond));
    PutU32(out, static_cast<uint32_t>(format.samplesPerSecond) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, static_cast<uint32_t>(format.bitsPerSample));
    if (chunkSize == 18) PutU16(out, 0);
}
}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<unsigned char> FixedLayoutWave(const PcmFormat& format, const unsigned char* samples,
                                           size_t size) {
    // Divides size below, so the format must come to at least one whole byte per frame.
    const int blockAlign = format.channels * format.bitsPerSample / 8;
    std::vector<unsigned char> out;
    PutId(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 4 for WAVE, 26 for fmt, 12 for fact
    // and 8 for the data header make 50.
    PutU32(out, static_cast<uint32_t>(50 + size));
    PutId(out, "WAVE");
    PutFormat(out, format, 18);
    PutId(out, "fact");
    PutU32(out, 4);
    PutU32(out, static_cast<uint32_t>(size / static_cast<size_t>(blockAlign)));
    PutId(out, "data");
    PutU32(out, static_cast<uint32_t>(size));
    out.insert(out.end(), samples, samples + size);
    return out;
}

std::vector<unsigned char> Stereo16Wave(int rate, const std::vector<int16_t>& interleaved) {
    const uint32_t dataSize = static_cast<uint32_t>(interleaved.size() * 2);
    std::vector<unsigned char> out;
    PutId(out, "RIFF");
    PutU32(out, 36 + dataSize);
    PutId(out, "WAVE");
    PutFormat(out, PcmFormat{2, 16, rate}, 16);
    PutId(out, "data");
    PutU32(out, dataSize);
    // The cast keeps the bit pattern: -2 becomes 0xFFFE, stored as FE FF.
    for (int16_t s : interleaved) PutU16(out, static_cast<uint16_t>(s));
    return out;
}
