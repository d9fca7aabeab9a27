#pragma once
// Renders a song offline through the game's own voices and mixer.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct RenderRequest {
    std::vector<unsigned char> song;
    double seconds = 10;
    int rate = 48000;
    std::vector<unsigned char> waveTable;  // empty: the built-in "WAVE100"
    std::vector<std::pair<std::string, std::vector<unsigned char>>> drums;  // name, WAVE file
};

// The rendering as a 16-bit stereo WAVE file. Empty, with a message on err,
// when the song, the wave table or a drum sample cannot be used.
std::vector<unsigned char> RenderSong(const RenderRequest& request, std::FILE* err);
