/*
 * Plays a song through the music code into memory and returns it as a WAVE file. BuildTable
 * publishes the request's files as resources, InitMusic opens the voices on an offline device, and
 * the song is loaded by name and started before Mix pulls its frames. The resource table, songInfo
 * and drumVoices are global state, so one rendering must finish before another begins.
 */
#include "tools/song/song_render.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "music/music.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "music/voices.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "sound/mixer.h"
#include "sound/sound_effects.h"
#include "sound/wave_file.h"
#include "tools/song/song_check.h"
#include "tools/song/wave_writing.h"

namespace {
constexpr const char* RenderedSongName = "TOBBLE_SONG_RENDERED";

// The given files go first, so they are found before the built-in ones.
struct RenderResources {
    // Entries hold raw pointers into these two containers. A deque leaves its elements in place on
    // push_back, whereas a growing vector could move a short string together with its characters.
    std::deque<std::vector<unsigned char>> blobs;
    std::deque<std::string> names;
    std::vector<ResourceEntry> entries;

    void Add(const char* type, const std::string& name, std::vector<unsigned char> bytes) {
        blobs.push_back(std::move(bytes));
        names.push_back(name);
        entries.push_back({type, names.back().c_str(), blobs.back().data(), blobs.back().size()});
    }
};

bool AddDrum(RenderResources& table, const std::string& name,
             const std::vector<unsigned char>& file, std::FILE* err) {
    WaveData wave{};
    if (!ReadWave(file.data(), file.size(), &wave)) {
        std::fprintf(err, "drum %s: not a PCM WAVE file of 8 or 16 bits\n", name.c_str());
        return false;
    }
    table.Add(ResourceWave, name, FixedLayoutWave(wave.format, wave.samples, wave.sampleBytes));
    return true;
}

bool BuildTable(const RenderRequest& request, RenderResources& table, std::FILE* err) {
    table.Add(ResourceSong, RenderedSongName, request.song);
    if (!request.waveTable.empty()) {
        if (request.waveTable.size() != WaveCount * WaveLength) {
            std::fprintf(err, "wave table: %zu bytes, not %d\n", request.waveTable.size(),
                         WaveCount * WaveLength);
            return false;
        }
        table.Add(ResourceWave, "WAVE100", request.waveTable);
    }
    for (const auto& [name, file] : request.drums)
        if (!AddDrum(table, name, file, err)) return false;
    ResourceTable builtin = BuiltinResources();
    for (size_t i = 0; i < builtin.count; ++i) table.entries.push_back(builtin.entries[i]);
    // Published only after the last push_back, since growth would move the entries; the false
    // returns above therefore leave nothing to detach.
    SetResourceTable({table.entries.data(), table.entries.size()});
    return true;
}

// Values beyond full scale are clipped instead of wrapping: 1.5 gives 32767, while 0.5 gives
// 16383.5, rounded to 16384.
int16_t ToPcm16(float x) {
    return static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}

// frames must not be negative, as reserve would see a huge size. For 48000 frames the loop makes
// 93 full blocks and a last one of 384, with two samples per frame.
std::vector<int16_t> Mix(long frames) {
    std::vector<int16_t> pcm;
    pcm.reserve(2 * static_cast<size_t>(frames));
    float block[2 * 512];
    for (long done = 0; done < frames; done += 512) {
        int n = static_cast<int>(std::min<long>(512, frames - done));
        MixFrames(block, n);
        for (int i = 0; i < 2 * n; ++i) pcm.push_back(ToPcm16(block[i]));
    }
    return pcm;
}
void WarnSilentDrums(std::FILE* err) {
    for (int d = 0; d < DrumVoiceCount; ++d) {
        const TrackInfo& track = songInfo.tracks[MelodyTrackCount + d];
        if (track.first == nullptr || drumVoices[d].buffer != NoSoundBuffer) continue;
        const char* name = track.wave < DrumSampleCount ? DrumSampleNames[track.wave] : "(none)";
        std::fprintf(err, "track %d: no drum sample %s; the track stays silent\n",
                     MelodyTrackCount + d, name);
    }
}
}  // namespace

std::vector<unsigned char> RenderSong(const RenderRequest& request, std::FILE* err) {
    RenderResources table;
    if (!BuildTable(request, table, err)) return {};
    std::vector<unsigned char> result;
    if (!InitMusic(OpenOfflineSoundDevice(request.rate))) {
        std::fprintf(err, "no wave table: the build holds no \"WAVE100\"; give one with --waves\n");
    } else if (!ParseSong(request.song.data(), request.song.size())) {
        std::fprintf(
            err, "refused: %s\n",
            SongRefusal(request.song.data(), request.song.size(), songInfo.poolSize).c_str());
    } else {
        // ParseSong above tried the bytes directly so that a refusal can be explained; this loads
        // the same bytes by name from the table.
        LoadSongResource(RenderedSongName);
        for (const std::string& warning : SongWarnings(songInfo))
            std::fprintf(err, "warning: %s\n", warning.c_str());
        WarnSilentDrums(err);
        StartMusic();
        // A zero or negative time still gives a file with a header and no samples, distinct from
        // the empty vector that means failure.
        long frames = std::lround(request.seconds * request.rate);
        result = Stereo16Wave(request.rate, Mix(std::max(0L, frames)));
        StopMusic();
    }
    EndMusic();
    // The entries live in the local table, so the global pointer to them must be dropped before it
    // is destroyed.
    SetResourceTable({nullptr, 0});
    return result;
}
