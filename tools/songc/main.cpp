// tobble-songc: compiles a score into the game's song format.
//
//   tobble-songc [--version 1|2] [--summary] <score> -o <song>
//
// --version picks the magic "Tuk-01" or "Tuk-02" (the default); --summary
// prints each track's event count, rests and key range. Errors in the score
// are reported as file:line:col: message, and the song is then not written.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "resources/sounds/score.h"

namespace {
// Status 2 marks wrong arguments, while main returns 1 when reading, compiling or writing fails.
int Usage() {
    std::cerr << "usage: tobble-songc [--version 1|2] [--summary] <score> -o <song>\n";
    return 2;
}

void PrintSummary(const songc::CompiledSong& song) {
    size_t total = 0;
    for (int t = 0; t < TrackCount; ++t) {
        const songc::CompiledTrack& track = song.tracks[t];
        // low and high start outside the key range, so the first key replaces both; high still at
        // -1 means the track has no keys.
        int rests = 0, low = 255, high = -1;
        for (const songc::SongEvent& e : track.events) {
            if (e.key == songc::NoValue) {
                ++rests;
                continue;
            }
            low = std::min<int>(low, e.key);
            high = std::max<int>(high, e.key);
        }
        total += track.events.size();
        std::printf("track %2d: frequency %u wave %u oneShot %u, %zu events", t, track.frequency,
                    track.wave, track.oneShot, track.events.size());
        if (high >= 0) std::printf(", keys %d-%d", low, high);
        if (rests) std::printf(", %d without a key", rests);
        std::printf("\n");
    }
    // A song file takes 6 bytes of magic, 108 of header and 8 per event (a 4-byte position and
    // four single bytes), so 10 events give 194.
    std::printf("%zu events, %zu bytes\n", total, 114 + 8 * total);
}
}  // namespace

int main(int argc, char** argv) {
    std::string input, output;
    int version = 2;
    bool summary = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that lacks its value fails the i + 1 test, matches no later branch because of
        // its dash, and ends in Usage.
        if (arg == "--version" && i + 1 < argc) {
            std::string v = argv[++i];
            if (v != "1" && v != "2") return Usage();
            version = v == "1" ? 1 : 2;
        } else if (arg == "--summary") {
            summary = true;
        } else if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (input.empty() && !arg.empty() && arg[0] != '-') {
            // Only the first bare argument is taken as the score; a second one falls through to
            // Usage.
            input = arg;
        } else {
            return Usage();
        }
    }
    // The output may be left out only with --summary, which then compiles and prints without
    // writing.
    if (input.empty() || (output.empty() && !summary)) return Usage();
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "tobble-songc: cannot read " << input << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    songc::CompiledSong song;
    songc::ScoreError error;
    if (!songc::CompileScore(text.str(), &song, &error)) {
        std::cerr << songc::FormatScoreError(input, error) << "\n";
        return 1;
    }
    if (summary) PrintSummary(song);
    if (output.empty()) return 0;
    std::vector<uint8_t> bytes = songc::EncodeSong(song, version);
    // Opened only after the score has compiled, since opening empties an existing file.
    std::ofstream out(output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, as write then does nothing.
    if (!out) {
        std::cerr << "tobble-songc: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}
