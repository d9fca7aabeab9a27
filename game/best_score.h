#pragma once
// The best-score file "Best.dat": check, multiplier and score, three
// little-endian 32-bit integers.
#include <cstddef>
#include <cstdint>

int32_t ReadBestScore();
void WriteBestScore(int32_t score);
// The decoding rule alone, for the fuzzer and tests: the score, or 0.
int32_t DecodeBestScore(const unsigned char* bytes, size_t size);
