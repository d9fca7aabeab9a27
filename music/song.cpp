/*
 * Turns a song's bytes into the global songInfo that the sequencer plays from. InitSongInfo sets
 * defaults and allocates one event pool per track; ParseSong then checks a whole song before it
 * rewrites those pools in place, so the click must rest and the cursors be set anew around it, as
 * LoadSongResource does. Parsing allocates nothing. FreeEventPools ends the life of all events, so
 * cursors into them must be dropped with it.
 */
#include "music/song.h"

#include <cstring>
#include <new>

SongInfo songInfo{};

namespace {
constexpr size_t MagicSize = 6;
// 18 + 16 * 6 = 114: the event data starts right behind the last track record.
constexpr size_t HeaderSize = 114;  // magic, timing, repeat points, 16 track records
constexpr size_t TrackRecordOffset = 18;
constexpr size_t TrackRecordSize = 6;
constexpr size_t BytesPerEvent = 8;  // position (4), key, length, volume, pan

uint16_t ReadU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int32_t ReadI32(const unsigned char* p) {
    // Each byte is widened to unsigned first, because a top byte of 0x80 or more shifted by 24
    // does not fit a signed int. FE FF FF FF gives -2.
    uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

const unsigned char* TrackRecord(const unsigned char* bytes, int t) {
    return bytes + TrackRecordOffset + TrackRecordSize * static_cast<size_t>(t);
}

uint16_t EventCount(const unsigned char* bytes, int t) {
    return ReadU16(TrackRecord(bytes, t) + 4);
}

// 1 for "Tuk-01", 2 for "Tuk-02", 0 for anything else.
int SongVersion(const unsigned char* bytes, size_t size) {
    if (size < MagicSize) return 0;
    if (std::memcmp(bytes, "Tuk-01", MagicSize) == 0) return 1;
    if (std::memcmp(bytes, "Tuk-02", MagicSize) == 0) return 2;
    return 0;
}

// Everything is checked before the record is touched, so a refused song leaves
// the song that was loaded before fully in force.
bool SongFits(const unsigned char* bytes, size_t size) {
    if (size < HeaderSize) return false;
    size_t events = 0;
    for (int t = 0; t < TrackCount; ++t) {
        uint16_t n = EventCount(bytes, t);
        if (n > songInfo.poolSize) return false;
        // A track with no events needs no pool, so it passes even where the allocation failed.
        if (n > 0 && songInfo.tracks[t].pool == nullptr) return false;
        events += n;
    }
    // Integer division counts whole events: 130 bytes leave 16 after the header, room for two.
    // Bytes left over are ignored.
    return events <= (size - HeaderSize) / BytesPerEvent;
}

// Events lie in columns: for n = 3 the positions take bytes 0-11, keys 12-14, lengths 15-17,
// volumes 18-20 and pans 21-23. The links follow the stored order; nothing is sorted by position.
void ReadTrackEvents(TrackInfo& track, const unsigned char* data, uint16_t n) {
    if (n == 0) {
        track.first = nullptr;
        return;
    }
    NoteEvent* pool = track.pool;
    for (uint16_t i = 0; i < n; ++i) {
        pool[i].prev = i > 0 ? &pool[i - 1] : nullptr;
        pool[i].next = i + 1 < n ? &pool[i + 1] : nullptr;
        pool[i].position = ReadI32(data + 4 * i);
        pool[i].key = data[4 * n + i];
        pool[i].length = data[5 * n + i];
        pool[i].volume = data[6 * n + i];
        pool[i].pan = data[7 * n + i];
    }
    track.first = &pool[0];
}

void ReleasePool(TrackInfo& track) {
    delete[] track.pool;
    track.pool = nullptr;
    track.first = nullptr;
}
}  // namespace

int InitSongInfo() {
    FreeEventPools();
    songInfo.clickMs = 128;
    songInfo.beatsPerMeasure = 4;
    songInfo.clicksPerBeat = 4;
    songInfo.poolSize = 4096;
    songInfo.repeatStart = 0;
    // 4 * 4 * 255 = 4080 clicks, which is 255 measures.
    songInfo.repeatEnd = songInfo.clicksPerBeat * songInfo.beatsPerMeasure * 255;
    for (TrackInfo& track : songInfo.tracks) {
        track.frequency = 1000;
        track.wave = 0;
        track.oneShot = 0;
    }
    // FreeEventPools left every pool null, so after a failed allocation the remaining tracks have
    // none and SongFits refuses songs with events on them.
    for (TrackInfo& track : songInfo.tracks) {
        track.first = nullptr;
        track.pool = new (std::nothrow) NoteEvent[songInfo.poolSize];
        if (track.pool == nullptr) return 0;
        for (int i = 0; i < songInfo.poolSize; ++i)
            track.pool[i] = NoteEvent{nullptr, nullptr, 0, 0, 255, 255, 255};
    }
    return 1;
}

int ParseSong(const unsigned char* bytes, size_t size) {
    if (bytes == nullptr) return 0;
    int version = SongVersion(bytes, size);
    if (version == 0 || !SongFits(bytes, size)) return 0;

    songInfo.clickMs = ReadU16(bytes + 6);
    songInfo.beatsPerMeasure = bytes[8];
    songInfo.clicksPerBeat = bytes[9];
    songInfo.repeatStart = ReadI32(bytes + 10);
    songInfo.repeatEnd = ReadI32(bytes + 14);
    for (int t = 0; t < TrackCount; ++t) {
        const unsigned char* record = TrackRecord(bytes, t);
        songInfo.tracks[t].frequency = ReadU16(record);
        songInfo.tracks[t].wave = record[2];
        songInfo.tracks[t].oneShot = version == 2 ? record[3] : 0;
    }
    const unsigned char* data = bytes + HeaderSize;
    for (int t = 0; t < TrackCount; ++t) {
        uint16_t n = EventCount(bytes, t);
        ReadTrackEvents(songInfo.tracks[t], data, n);
        data += BytesPerEvent * n;
    }
    return 1;
}

void FreeEventPools() {
    for (TrackInfo& track : songInfo.tracks) ReleasePool(track);
}
