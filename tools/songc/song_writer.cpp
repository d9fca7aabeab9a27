/*
 * Serialises a compiled song field by field, so neither struct padding nor host byte order reaches
 * the file.
 */
#include "tools/songc/song_writer.h"

namespace songc {
namespace {
// Low byte first: clickMs 128 in two bytes becomes hex 80 00.
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> EncodeSong(const CompiledSong& song, int version) {
    std::vector<uint8_t> out;
    const char* magic = version == 1 ? "Tuk-01" : "Tuk-02";
    for (int i = 0; i < 6; ++i) out.push_back(static_cast<uint8_t>(magic[i]));
    Put(out, song.clickMs, 2);
    Put(out, song.beatsPerMeasure, 1);
    Put(out, song.clicksPerBeat, 1);
    Put(out, static_cast<uint32_t>(song.repeatStart), 4);
    Put(out, static_cast<uint32_t>(song.repeatEnd), 4);
    for (const CompiledTrack& t : song.tracks) {
        Put(out, t.frequency, 2);
        Put(out, t.wave, 1);
        Put(out, t.oneShot, 1);
        // The count has 16 bits, enough for the 4096 events a track may hold.
        Put(out, static_cast<uint32_t>(t.events.size()), 2);
    }
    // Each field of a track is written as a whole column, whose length a reader knows from the
    // counts above; a track without events adds nothing.
    for (const CompiledTrack& t : song.tracks) {
        for (const SongEvent& e : t.events) Put(out, static_cast<uint32_t>(e.position), 4);
        for (const SongEvent& e : t.events) out.push_back(e.key);
        for (const SongEvent& e : t.events) out.push_back(e.length);
        for (const SongEvent& e : t.events) out.push_back(e.volume);
        for (const SongEvent& e : t.events) out.push_back(e.pan);
    }
    return out;
}

}  // namespace songc
