/*
 * Plays one sound through the mixer without a sound device and saves the result as a WAV file.
 * RunRender has the arguments parsed, then either lists the resources or takes the bytes of a
 * resource or a file through ReadWave, RenderSound and WriteStereoWave. RenderSound sets the
 * mixer's rate first, then creates, adjusts and starts a buffer, and pulls frames until the sound
 * or the time limit ends. WaveFileBytes builds the whole file in memory, so WriteFile has just one
 * block to write.
 */
#include "tools/render/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/resources.h"
#include "sound/mixer.h"

namespace {
// A one-shot sound at a very low rate could run for hours: stop at ten minutes.
constexpr double MaxSeconds = 600;
constexpr int Block = 512;

// Lowest byte first, as RIFF files store numbers: the value 0x1234 in 2 bytes is written as 0x34,
// 0x12.
void Put(std::vector<unsigned char>& b, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
// id must have four characters; its closing zero is not written.
void PutId(std::vector<unsigned char>& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(id[i]));
}

bool ReadFile(const std::string& path, std::vector<unsigned char>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// An entry of the WAVE type that ReadWave refuses is still listed, as raw with its size, and does
// not make the listing fail.
int ListResources() {
    ResourceTable table = GetResourceTable();
    for (size_t i = 0; i < table.count; ++i) {
        const ResourceEntry& e = table.entries[i];
        WaveData wave;
        if (std::string(e.type) != ResourceWave) continue;
        if (ReadWave(e.data, e.size, &wave))
            std::printf("%s\t%d ch\t%d bits\t%d Hz\t%zu bytes\n", e.name, wave.format.channels,
                        wave.format.bitsPerSample, wave.format.samplesPerSecond, wave.sampleBytes);
        else
            std::printf("%s\t(raw, %zu bytes)\n", e.name, e.size);
    }
    return 0;
}
}  // namespace

std::vector<float> RenderSound(const WaveData& wave, const RenderRequest& request) {
    std::vector<float> out;
    InitMixer(request.outputRate);
    SoundBuffer buffer = CreateSoundBuffer(wave.format, wave.samples, wave.sampleBytes);
    // An empty result means that no buffer could be made or that nothing was played.
    if (buffer == NoSoundBuffer) return out;
    SetSoundBufferFrequency(buffer, request.frequency);
    SetSoundBufferVolume(buffer, request.volume);
    SetSoundBufferPan(buffer, request.pan);
    const bool looping = request.loopSeconds > 0;
    PlaySoundBuffer(buffer, looping);
    // Counted in frames, not floats: 2.5 seconds at 48000 are 120000 frames.
    const auto limit = static_cast<size_t>(
        std::llround((looping ? request.loopSeconds : MaxSeconds) * request.outputRate));
    // A one-shot sound is mixed a frame at a time so that the file ends on
    // the frame where the sound stops.
    const int step = looping ? Block : 1;
    float block[2 * Block];
    // A loop normally runs up to limit, a one-shot sound until the mixer reports it stopped, which
    // is asked before each step.
    for (size_t done = 0; done < limit && GetSoundBufferStatus(buffer).playing;) {
        // The last block is cut to fit: 120000 frames are 234 blocks of 512 and one of 192.
        const int frames = static_cast<int>(std::min<size_t>(step, limit - done));
        MixFrames(block, frames);
        out.insert(out.end(), block, block + 2 * frames);
        done += static_cast<size_t>(frames);
    }
    ReleaseSoundBuffer(buffer);
    return out;
}

std::vector<unsigned char> WaveFileBytes(const PcmFormat& format,
                                         const std::vector<unsigned char>& samples,
                                         bool gameLayout) {
    const uint32_t rate = static_cast<uint32_t>(format.samplesPerSecond);
    // Bytes in one frame over all channels: 2 channels of 16 bits make 4.
    const uint32_t block = static_cast<uint32_t>(format.channels * format.bitsPerSample / 8);
    const uint32_t fmtSize = gameLayout ? 18 : 16;
    const uint32_t factSize = gameLayout ? 12 : 0;
    const auto dataBytes = static_cast<uint32_t>(samples.size());
    std::vector<unsigned char> b;
    // 58 is the longer header: 12 for RIFF and WAVE, 26 for the format chunk, 12 for "fact" and 8
    // before the data. The plain one takes 44.
    b.reserve(58 + samples.size());
    PutId(b, "RIFF");
    // The RIFF size leaves out its own first eight bytes. With 100 bytes of samples the plain
    // layout gives 4 + 24 + 0 + 8 + 100 = 136 in a file of 144.
    Put(b, 4 + (8 + fmtSize) + factSize + 8 + dataBytes, 4);
    PutId(b, "WAVE");
    PutId(b, "fmt ");
    Put(b, fmtSize, 4);
    Put(b, 1, 2);  // PCM
    Put(b, static_cast<uint32_t>(format.channels), 2);
    Put(b, rate, 4);
    Put(b, rate * block, 4);
    Put(b, block, 2);
    Put(b, static_cast<uint32_t>(format.bitsPerSample), 2);
    if (gameLayout) {
        Put(b, 0, 2);  // no extra format bytes
        PutId(b, "fact");
        Put(b, 4, 4);
        // The "fact" chunk holds the length in frames: 64 bytes at 4 a frame give 16.
        Put(b, dataBytes / block, 4);
    }
    PutId(b, "data");
    Put(b, dataBytes, 4);
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check lets a write that fails only when the buffer is emptied count as a
    // failure. A file that did not open fails here as well.
    return static_cast<bool>(out.flush());
}

bool WriteStereoWave(const std::string& path, const std::vector<float>& stereo, int rate) {
    std::vector<unsigned char> samples;
    samples.reserve(stereo.size() * 2);
    for (float x : stereo) {
        // Clamping comes before the conversion, or a loud mix would wrap round to the opposite
        // sign. 1.0 becomes 32767 and -1.0 becomes -32767, so -32768 does not occur.
        auto s = static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
        Put(samples, static_cast<uint16_t>(s), 2);
    }
    return WriteFile(path, WaveFileBytes({2, 16, rate}, samples, false));
}

int RunRender(int argc, const char* const* argv) {
    RenderRequest request;
    std::string error;
    if (!ParseRenderArgs(argc, argv, &request, &error)) {
        std::fprintf(stderr, "tobble-render: %s\n%s", error.c_str(), RenderUsage);
        return 2;
    }
    if (request.list) return ListResources();
    // Declared outside the branch that fills it because bytes points into it until the rendering
    // is done.
    std::vector<unsigned char> file;
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    if (!request.resource.empty()) {
        ResourceSpan span = FindResource(ResourceWave, request.resource.c_str());
        if (!span.data) {
            std::fprintf(stderr, "tobble-render: no WAVE resource %s\n", request.resource.c_str());
            return 1;
        }
        bytes = span.data;
        size = span.size;
    } else {
        if (!ReadFile(request.input, &file)) {
            std::fprintf(stderr, "tobble-render: cannot read %s\n", request.input.c_str());
            return 1;
        }
        bytes = file.data();
        size = file.size();
    }
    WaveData wave;
    if (!ReadWave(bytes, size, &wave)) {
        std::fprintf(stderr,
                     "tobble-render: not a PCM WAVE file of 8 or 16 bits, 1 or 2 channels\n");
        return 1;
    }
    std::vector<float> stereo = RenderSound(wave, request);
    if (!WriteStereoWave(request.output, stereo, request.outputRate)) {
        std::fprintf(stderr, "tobble-render: cannot write %s\n", request.output.c_str());
        return 1;
    }
    return 0;
}
