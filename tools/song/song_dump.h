#pragma once
// A readable listing of a song: header, tracks, and every event of each track.
#include <cstdio>
#include <vector>

// 1 when the bytes are a song and were listed; 0 with a message on err.
int DumpSong(const std::vector<unsigned char>& bytes, std::FILE* out, std::FILE* err);
