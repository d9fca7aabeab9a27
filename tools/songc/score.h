#pragma once
// The song compiler's model and its score reader. A score is readable text
// (header, per-track settings, notes, rests, patterns and repeats) that
// compiles to the song record the game's sequencer plays.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace songc {

inline constexpr int kTrackCount = 16;
inline constexpr int kMaxEvents = 4096;   // the sequencer's pool per track
inline constexpr uint8_t kNoValue = 255;  // no note / volume or pan unchanged

struct SongEvent {
    int32_t position = 0;
    uint8_t key = kNoValue;
    uint8_t length = 0;
    uint8_t volume = kNoValue;
    uint8_t pan = kNoValue;
};

struct CompiledTrack {
    uint16_t frequency = 1000;
    uint8_t wave = 0;
    uint8_t oneShot = 0;
    std::vector<SongEvent> events;
};

// Defaults are those of an empty song record.
struct CompiledSong {
    uint16_t clickMs = 128;
    uint8_t beatsPerMeasure = 4;
    uint8_t clicksPerBeat = 4;
    int32_t repeatStart = 0;
    int32_t repeatEnd = 4080;
    std::array<CompiledTrack, kTrackCount> tracks;
};

struct ScoreError {
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in bytes
    std::string message;
};

// Reads a whole score. On failure returns false with the first error found.
bool CompileScore(std::string_view text, CompiledSong* song, ScoreError* error);

// "file:line:col: message", as compilers report.
std::string FormatScoreError(std::string_view file, const ScoreError& error);

}  // namespace songc
