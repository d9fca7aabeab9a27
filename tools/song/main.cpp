// tobble-song: lists a song, renders it to a WAVE file through the game's
// voices and mixer, and writes example files. Run without arguments for usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "tools/song/examples.h"
#include "tools/song/song_dump.h"
#include "tools/song/song_render.h"
#include "tools/song/wave_writing.h"

namespace {
const char* const Usage =
    "usage:\n"
    "  tobble-song dump SONG\n"
    "  tobble-song render SONG OUT.wav [--seconds S] [--rate HZ] [--waves FILE]\n"
    "                                   [--drum NAME=FILE]...\n"
    "  tobble-song example-song OUT\n"
    "  tobble-song example-drum OUT\n"
    "SONG is a song file, or builtin:NAME for a song built into the game (builtin:TOBBLE).\n"
    "render plays the song from its start for S seconds (default 10) at HZ frames per\n"
    "second (default 48000) and writes 16-bit stereo. --waves gives a wave table\n"
    "(25600 raw bytes) and --drum a PCM WAVE file for a drum sample name such as\n"
    "WAVE_Bass02; what is not given comes from the game's built-in resources.\n";

int Fail(const char* message, const std::string& what = "") {
    std::fprintf(stderr, "tobble-song: %s%s\n", message, what.c_str());
    return 1;
}

// Fills bytes from a built-in song when the argument starts with "builtin:", otherwise from the
// file of that name. A file whose own name starts that way needs a path in front, such as
// "./builtin:X".
bool LoadSong(const std::string& arg, std::vector<unsigned char>* bytes) {
    const std::string prefix = "builtin:";
    if (arg.compare(0, prefix.size(), prefix) != 0) return ReadWholeFile(arg, bytes);
    SetResourceTable(BuiltinResources());
    ResourceSpan span = FindResource(ResourceSong, arg.c_str() + prefix.size());
    // The table is set for this one lookup only. The span is copied after the table is emptied, so
    // it has to point at the resource's own bytes and not at anything the table holds.
    SetResourceTable({nullptr, 0});
    if (span.data == nullptr) return false;
    bytes->assign(span.data, span.data + span.size);
    return true;
}

// Accepts the text only if all of it is one number within low to high, both included; "10s" fails
// because parsing stops at the "s". On failure *out keeps its value.
bool ParseNumber(const char* text, double low, double high, double* out) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // The range test is written as a negation so that NaN, which fails every comparison, is
    // refused too.
    if (end == text || *end != '\0' || !(v >= low && v <= high)) return false;
    *out = v;
    return true;
}

int Render(int argc, char** argv) {
    if (argc < 4) return Fail("render needs a song and an output file");
    RenderRequest request;
    if (!LoadSong(argv[2], &request.song)) return Fail("cannot read the song ", argv[2]);
    for (int i = 4; i < argc; ++i) {
        std::string option = argv[i];
        // Every option takes a value, so this test comes before the option's name is looked at: an
        // unknown word at the end is reported as missing its value.
        if (i + 1 >= argc) return Fail("missing value after ", option);
        const char* value = argv[++i];
        double number = 0;
        if (option == "--seconds") {
            if (!ParseNumber(value, 0, 3600, &number)) return Fail("--seconds: 0 to 3600");
            request.seconds = number;
        } else if (option == "--rate") {
            if (!ParseNumber(value, 8000, 192000, &number)) return Fail("--rate: 8000 to 192000");
            // A fraction is dropped: 44100.5 becomes 44100.
            request.rate = static_cast<int>(number);
        } else if (option == "--waves") {
            if (!ReadWholeFile(value, &request.waveTable)) return Fail("cannot read ", value);
        } else if (option == "--drum") {
            const char* equals = std::strchr(value, '=');
            // The first "=" splits the name from the file, so the file's path may contain more of
            // them. An empty name is refused.
            if (equals == nullptr || equals == value) return Fail("--drum NAME=FILE");
            std::vector<unsigned char> file;
            if (!ReadWholeFile(equals + 1, &file)) return Fail("cannot read ", equals + 1);
            request.drums.emplace_back(std::string(value, equals), std::move(file));
        } else {
            return Fail("unknown option ", option);
        }
    }
    std::vector<unsigned char> wave = RenderSong(request, stderr);
    // An empty result means the render failed. The output file is written only past this point, so
    // a failed render does not touch an existing one.
    if (wave.empty()) return 1;
    if (!WriteWholeFile(argv[3], wave)) return Fail("cannot write ", argv[3]);
    return 0;
}

int Write(const char* path, const std::vector<unsigned char>& bytes) {
    return WriteWholeFile(path, bytes) ? 0 : Fail("cannot write ", path);
}
}  // namespace

// Exit codes: 0 for success, 1 when a command fails, 2 when the command line matches no command.
// Render counts its own arguments, so too few of them give 1 and not 2.
int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "dump" && argc == 3) {
        std::vector<unsigned char> bytes;
        if (!LoadSong(argv[2], &bytes)) return Fail("cannot read the song ", argv[2]);
        return DumpSong(bytes, stdout, stderr) ? 0 : 1;
    }
    if (command == "render") return Render(argc, argv);
    if (command == "example-song" && argc == 3) return Write(argv[2], ExampleSong());
    if (command == "example-drum" && argc == 3) return Write(argv[2], ExampleDrum());
    std::fputs(Usage, command.empty() || command == "--help" ? stdout : stderr);
    return command.empty() || command == "--help" ? 0 : 2;
}
