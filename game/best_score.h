#pragma once
// The best-score file "Best.dat": check, multiplier and score, three
// little-endian 32-bit integers.
#include <cstddef>
#include <cstdint>

inline constexpr const char* BestScoreFileName = "Best.dat";
inline constexpr size_t BestScoreFileSize = 12;
// The multiplier of each write is drawn from this range.
inline constexpr int32_t BestScoreMultiplierLow = 1;
inline constexpr int32_t BestScoreMultiplierHigh = 100;

// What the last read found. A file that is there but could not be read (no
// permission, an I/O error, not a regular file) may hold a best this run has
// never seen, so it is not replaced while that holds.
struct BestScoreFile {
    bool unreadable;
};
extern BestScoreFile bestScoreFile;
void InitBestScoreFile();  // load-time values, for tests

// The score in "Best.dat", or 0: missing, unreadable, short or failing its check.
int32_t ReadBestScore();
// A new best's multiplier, drawn from the random numbers into *multiplier;
// false (and nothing drawn) when the last read found the file unreadable, as
// such a file is never replaced.
bool DrawBestScoreMultiplier(int32_t* multiplier);
// Replaces "Best.dat" with score under that multiplier. The game never calls
// it: it reports a best to write, and whoever runs it decides (a replay
// writes nothing).
void WriteBestScoreFile(int32_t score, int32_t multiplier);
// The decoding rule alone, for the fuzzer and tests: the score, or 0.
int32_t DecodeBestScore(const unsigned char* bytes, size_t size);
// The 12 bytes that record score with that multiplier.
void EncodeBestScore(int32_t score, int32_t multiplier, unsigned char out[BestScoreFileSize]);
