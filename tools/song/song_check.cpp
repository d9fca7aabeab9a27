/*
 * Judges a song at two stages. SongRefusal works on the raw bytes and returns the first reason
 * they cannot be a song, or an empty string; it tests sizes before reading what they cover.
 * SongWarnings takes the decoded song and collects remarks on timing and volume that would
 * surprise a listener, walking each track's linked events. Neither changes the song, and they
 * share no state.
 */
#include "tools/song/song_check.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
// The header is 18 bytes and then 6 per track, which leaves room for 16 tracks: the count of track
// 15 ends exactly at byte 114.
constexpr size_t HeaderSize = 114;
constexpr size_t BytesPerEvent = 8;

// Text beyond 255 characters is cut off, not overrun.
std::string Format(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

// Reads the low byte first, from the last two bytes of the track's record; for track 2 these are
// bytes 34 and 35. The caller must have checked that the whole header is there.
unsigned EventCount(const unsigned char* bytes, int t) {
    const unsigned char* count = bytes + 18 + 6 * t + 4;
    return count[0] | (count[1] << 8);
}

// The sequencer fires a track's next event only on the click it names, so an
// event that does not come after the one before it stalls the track there.
void OrderWarnings(const SongInfo& song, int t, std::vector<std::string>& out) {
    const NoteEvent* before = nullptr;
    // Each event is compared with its direct neighbour, not with the latest click so far: clicks
    // 0, 6, 3, 4 give a warning for 3 but none for 4.
    for (const NoteEvent* e = song.tracks[t].first; e != nullptr; before = e, e = e->next) {
        if (e->position < 0)
            out.push_back(
                Format("track %d, click %d: before the song's first click; the track "
                       "plays nothing from here on",
                       t, e->position));
        else if (before != nullptr && e->position == before->position)
            out.push_back(
                Format("track %d, click %d: a second event on one click; it and the "
                       "rest of the track are skipped until the song goes back",
                       t, e->position));
        else if (before != nullptr && e->position < before->position)
            out.push_back(
                Format("track %d, click %d: comes after an event at click %d; it and "
                       "the rest of the track are skipped until the song goes back",
                       t, e->position, before->position));
        else if (e->position >= song.repeatEnd && song.repeatEnd > song.repeatStart)
            out.push_back(
                Format("track %d, click %d: at or after the repeat end (click %d); "
                       "it never plays",
                       t, e->position, song.repeatEnd));
    }
}

// A track's volume starts at 0 and is pushed to its voice only while an
// event lies ahead of the cursor, so the last event's volume comes too late
// for that event (it reaches only what sounds after the song goes back).
void VolumeWarnings(const SongInfo& song, int t, std::vector<std::string>& out) {
    const NoteEvent* first = song.tracks[t].first;
    if (first == nullptr) return;
    int inForce = 0;
    bool set = false;
    const NoteEvent* last = first;
    for (const NoteEvent* e = first; e != nullptr; e = e->next) {
        // Stops short of the last event, so inForce ends as the volume set by the events before
        // it, or 0 if none did. A volume of 255 leaves the earlier one standing.
        if (e->next == nullptr) {
            last = e;
            break;
        }
        if (e->volume != 255) inForce = e->volume, set = true;
    }
    // With volumes 150, 255, 200 the last event is reported as playing at 150. A lone event with
    // volume 150 is reported as playing at 0.
    if (last->volume != 255 && last->volume != inForce)
        out.push_back(
            Format("track %d, click %d: the volume %d on the track's last event is "
                   "set too late to reach it; it plays at %d",
                   t, last->position, last->volume, inForce));
    else if (!set && last->volume == 255)
        out.push_back(
            Format("track %d, click %d: no event sets a volume; the track plays at "
                   "volume 0 (-20.4 dB)",
                   t, first->position));
}
}  // namespace

std::string SongRefusal(const unsigned char* bytes, size_t size, int poolSize) {
    if (bytes == nullptr || size < 6 ||
        (std::memcmp(bytes, "Tuk-01", 6) != 0 && std::memcmp(bytes, "Tuk-02", 6) != 0))
        return "it does not begin with \"Tuk-01\" or \"Tuk-02\"";
    if (size < HeaderSize)
        return Format("%zu bytes, shorter than the %zu-byte header", size, HeaderSize);
    size_t needed = HeaderSize;
    for (int t = 0; t < TrackCount; ++t) {
        const unsigned n = EventCount(bytes, t);
        if (n > static_cast<unsigned>(poolSize))
            return Format("track %d has %u events, more than the %d a track holds", t, n, poolSize);
        // A running total, so the message names the first track that does not fit. Two tracks of
        // 10 and 5 events need 114 + 80 + 40 = 234 bytes. Bytes left over after the last track are
        // accepted.
        needed += BytesPerEvent * n;
        if (needed > size)
            return Format(
                "track %d's %u events run past the end: the tracks up to it need "
                "%zu bytes, the song has %zu",
                t, n, needed, size);
    }
    return "";
}

// Remarks on the whole song come first, then those for each track in turn; an empty list means
// nothing was noticed.
std::vector<std::string> SongWarnings(const SongInfo& song) {
    std::vector<std::string> out;
    if (song.clickMs == 0) out.push_back("the click length is 0 ms: the song never plays");
    if (song.repeatEnd <= song.repeatStart)
        out.push_back(
            Format("the repeat end, click %d, is at or before the repeat start, click "
                   "%d: once there the song plays click %d over and over",
                   song.repeatEnd, song.repeatStart, song.repeatStart));
    for (int t = 0; t < TrackCount; ++t) {
        OrderWarnings(song, t, out);
        VolumeWarnings(song, t, out);
    }
    return out;
}
