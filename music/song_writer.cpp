/*
 * Builds a song's bytes in memory in the order ParseSong reads them: header fields, track records,
 * then each track's events. The two put helpers write the low byte first, whatever the host's byte
 * order. Positions and repeat points are written as they stand, without a check.
 */
#include "music/song_writer.h"

namespace {
void PutU16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void PutI32(std::vector<unsigned char>& out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    PutU16(out, u & 0xFFFF);
    PutU16(out, u >> 16);
}
}  // namespace

std::vector<unsigned char> EncodeSong(const SongDraft& song) {
    const char* magic = song.version == 1 ? "Tuk-01" : "Tuk-02";
    std::vector<unsigned char> out(magic, magic + 6);
    PutU16(out, song.clickMs);
    out.push_back(song.beatsPerMeasure);
    out.push_back(song.clicksPerBeat);
    PutI32(out, song.repeatStart);
    PutI32(out, song.repeatEnd);
    for (const SongTrackDraft& track : song.tracks) {
        PutU16(out, track.frequency);
        out.push_back(track.wave);
        // Written for version 1 too, where ParseSong ignores it and sets oneShot to 0.
        out.push_back(track.oneShot);
        PutU16(out, static_cast<uint32_t>(track.events.size()));
    }
    for (const SongTrackDraft& track : song.tracks) {
        // One loop per column, since ReadTrackEvents looks for keys at 4 * n, lengths at 5 * n and
        // so on.
        for (const SongEventDraft& e : track.events) PutI32(out, e.position);
        for (const SongEventDraft& e : track.events) out.push_back(e.key);
        for (const SongEventDraft& e : track.events) out.push_back(e.length);
        for (const SongEventDraft& e : track.events) out.push_back(e.volume);
        for (const SongEventDraft& e : track.events) out.push_back(e.pan);
    }
    return out;
}
