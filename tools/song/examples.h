#pragma once
// Small examples made from nothing: a song that shows the format's features
// and a drum hit in the fixed WAVE layout. They seed the fuzzers and give a
// modder something to start from.
#include <vector>

std::vector<unsigned char> ExampleSong();
std::vector<unsigned char> ExampleDrum();
