#pragma once
// The song compiler's model and its score reader. A score is readable text
// (header, per-track settings, notes, rests, patterns and repeats) that
// compiles to the song record the game's sequencer plays.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "music/song_writer.h"

namespace songc {

inline constexpr int MaxEvents = 4096;   // the sequencer's pool per track
inline constexpr uint8_t NoValue = 255;  // no note / volume or pan unchanged

// The compiler fills the same drafts the game's song writer encodes.
using SongEvent = SongEventDraft;
using CompiledTrack = SongTrackDraft;
using CompiledSong = SongDraft;

struct ScoreError {
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in bytes
    std::string message;
};

// Reads a whole score. On failure returns false with the first error found.
bool CompileScore(std::string_view text, CompiledSong* song, ScoreError* error);

// The song's bytes in version 1 ("Tuk-01") or 2 ("Tuk-02").
inline std::vector<uint8_t> EncodeSong(CompiledSong song, int version) {
    song.version = version;
    return ::EncodeSong(song);
}

// "file:line:col: message", as compilers report.
std::string FormatScoreError(std::string_view file, const ScoreError& error);

}  // namespace songc
