/*
 * Turns the bytes of a song into a text listing on one stream, with refusals and warnings on
 * another. The parsed song is not passed between functions: ParseSong fills the global songInfo,
 * and the listing helpers read it from there. The event pools must exist before parsing and stay
 * alive until the last event and warning is printed, so DumpSong sets them up first and frees them
 * last.
 */
#include "tools/song/song_dump.h"

#include <cstring>

#include "music/song.h"
#include "music/voices.h"
#include "tools/song/song_check.h"

namespace {
const char* const SemitoneNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                       "F#", "G",  "G#", "A",  "A#", "B"};

// "A3" for key 45; "-" for no note; "?" for a key beyond the eight octaves.
void KeyName(int key, char* out, size_t size) {
    // 255 has to be tested first, since it is also above KeyCount and would otherwise print as an
    // unknown key.
    if (key == 255)
        std::snprintf(out, size, "-");
    else if (key >= KeyCount)
        std::snprintf(out, size, "?");
    else
        std::snprintf(out, size, "%s%d", SemitoneNames[key % 12], key / 12);
}

// 255 stands for no value and shows as a dash; 0 is a real value and prints as 0.
void Field(int value, char* out, size_t size) {
    if (value == 255)
        std::snprintf(out, size, "-");
    else
        std::snprintf(out, size, "%d", value);
}

int CountEvents(const TrackInfo& track) {
    int n = 0;
    for (const NoteEvent* e = track.first; e != nullptr; e = e->next) ++n;
    return n;
}

void DumpHeader(std::FILE* out, const unsigned char* magic, size_t size) {
    // The magic has no terminating zero, so the precision of 6 stops the print; DumpSong has
    // already checked that six bytes exist.
    std::fprintf(out, "magic %.6s, %zu bytes\n", reinterpret_cast<const char*>(magic), size);
    std::fprintf(out,
                 "clickMs %u  beatsPerMeasure %u  clicksPerBeat %u  repeatStart %d  repeatEnd %d\n",
                 songInfo.clickMs, songInfo.beatsPerMeasure, songInfo.clicksPerBeat,
                 songInfo.repeatStart, songInfo.repeatEnd);
    std::fprintf(out, "\ntrack  kind    frequency  wave  oneShot  events\n");
    for (int t = 0; t < TrackCount; ++t) {
        const TrackInfo& track = songInfo.tracks[t];
        bool drum = t >= MelodyTrackCount;
        std::fprintf(out, "%5d  %-6s  %9u  %4u  %7u  %6d", t, drum ? "drum" : "melody",
                     track.frequency, track.wave, track.oneShot, CountEvents(track));
        // On a drum track the wave number picks a named sample; a number past the name table
        // prints (none) instead of indexing beyond it.
        if (drum)
            std::fprintf(out, "  %s",
                         track.wave < DrumSampleCount ? DrumSampleNames[track.wave] : "(none)");
        std::fprintf(out, "\n");
    }
}

void DumpEvents(std::FILE* out, int t) {
    const TrackInfo& track = songInfo.tracks[t];
    if (track.first == nullptr) return;
    std::fprintf(out, "\ntrack %d\n  position  key  note  length  volume  pan\n", t);
    for (const NoteEvent* e = track.first; e != nullptr; e = e->next) {
        char note[8], key[8], volume[8], pan[8];
        KeyName(e->key, note, sizeof note);
        Field(e->key, key, sizeof key);
        Field(e->volume, volume, sizeof volume);
        Field(e->pan, pan, sizeof pan);
        std::fprintf(out, "  %8d  %3s  %4s  %6u  %6s  %3s\n", e->position, key, note, e->length,
                     volume, pan);
    }
}
}  // namespace

int DumpSong(const std::vector<unsigned char>& bytes, std::FILE* out, std::FILE* err) {
    // The length test comes first because memcmp reads six bytes.
    if (bytes.size() < 6 || (std::memcmp(bytes.data(), "Tuk-01", 6) != 0 &&
                             std::memcmp(bytes.data(), "Tuk-02", 6) != 0)) {
        std::fprintf(err, "not a song: it does not begin with \"Tuk-01\" or \"Tuk-02\"\n");
        return 0;
    }
    if (!InitSongInfo()) {
        std::fprintf(err, "out of memory\n");
        FreeEventPools();
        return 0;
    }
    int ok = ParseSong(bytes.data(), bytes.size());
    if (!ok) {
        std::fprintf(err, "refused: %s\n",
                     SongRefusal(bytes.data(), bytes.size(), songInfo.poolSize).c_str());
    } else {
        DumpHeader(out, bytes.data(), bytes.size());
        for (int t = 0; t < TrackCount; ++t) DumpEvents(out, t);
        for (const std::string& warning : SongWarnings(songInfo))
            std::fprintf(err, "warning: %s\n", warning.c_str());
    }
    FreeEventPools();
    return ok;
}
