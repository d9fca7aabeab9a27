/*
 * Turns the command line into a RenderRequest. Options and file names may be mixed in any order;
 * the names are collected and counted only at the end, because one or two are needed depending on
 * --resource. Everything goes into a local request that is copied out on success, so a failed
 * parse leaves the caller's request as it was.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/render/render.h"

// The ranges named here repeat those checked in ParseRenderArgs; change both together.
const char* const RenderUsage =
    "usage: tobble-render [options] (--resource NAME | INPUT.wav) OUTPUT.wav\n"
    "       tobble-render --list\n"
    "  --resource NAME   a built-in \"WAVE\" sound instead of a file\n"
    "  --frequency HZ    playback rate in samples per second (default: the sound's own)\n"
    "  --volume HDB      hundredths of a dB, 0 full to -10000 (default 0)\n"
    "  --pan HDB         hundredths of a dB, -10000 left to 10000 right (default 0)\n"
    "  --rate HZ         output rate, 8000 to 192000 (default 48000)\n"
    "  --loop SECONDS    loop the sound this long (default: play it once)\n"
    "  --list            list the built-in WAVE resources\n";

namespace {
bool ParseLong(const char* text, long low, long high, long* out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value would look
    // like an error.
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // Refuses text without digits and text with a rest, such as "48k". Both bounds are allowed
    // values.
    if (errno || end == text || *end || value < low || value > high) return false;
    *out = value;
    return true;
}

bool ParseSeconds(const char* text, double* out) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // Written as a negated range so that "nan", which strtod accepts, fails too. Zero is refused
    // because a loopSeconds of 0 means playing once.
    if (end == text || *end || !(value > 0 && value <= 600)) return false;
    *out = value;
    return true;
}

bool Fail(std::string* error, const std::string& message) {
    *error = message;
    return false;
}
}  // namespace

bool ParseRenderArgs(int argc, const char* const* argv, RenderRequest* request,
                     std::string* error) {
    RenderRequest r;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--list") == 0) {
            // Parsing goes on, so a bad option after --list is still reported.
            r.list = true;
            continue;
        }
        // An option with a value must stand both in this list and in the chain below, whose last
        // else takes whatever is left as --loop.
        const bool takesValue =
            std::strcmp(arg, "--resource") == 0 || std::strcmp(arg, "--frequency") == 0 ||
            std::strcmp(arg, "--volume") == 0 || std::strcmp(arg, "--pan") == 0 ||
            std::strcmp(arg, "--rate") == 0 || std::strcmp(arg, "--loop") == 0;
        if (!takesValue) {
            // A lone "-" is taken as a file name.
            if (arg[0] == '-' && arg[1]) return Fail(error, std::string("unknown option ") + arg);
            files.push_back(arg);
            continue;
        }
        if (i + 1 >= argc) return Fail(error, std::string(arg) + " needs a value");
        // The value is taken whatever it starts with, which lets "--pan -500" work. Of a repeated
        // option the last one counts.
        const char* value = argv[++i];
        long number = 0;
        bool ok = true;
        if (std::strcmp(arg, "--resource") == 0) {
            r.resource = value;
        } else if (std::strcmp(arg, "--frequency") == 0) {
            ok = ParseLong(value, 0, 1000000, &number);
            // After a failed parse number is still 0; the request is then dropped at the check of
            // ok below.
            r.frequency = static_cast<uint32_t>(number);
        } else if (std::strcmp(arg, "--volume") == 0) {
            ok = ParseLong(value, -10000, 0, &number);
            r.volume = static_cast<int32_t>(number);
        } else if (std::strcmp(arg, "--pan") == 0) {
            ok = ParseLong(value, -10000, 10000, &number);
            r.pan = static_cast<int32_t>(number);
        } else if (std::strcmp(arg, "--rate") == 0) {
            ok = ParseLong(value, 8000, 192000, &number);
            r.outputRate = static_cast<int>(number);
        } else {
            ok = ParseSeconds(value, &r.loopSeconds);
        }
        if (!ok) return Fail(error, std::string("bad value for ") + arg + ": " + value);
    }
    if (r.list) {
        *request = r;
        return true;
    }
    // An empty --resource name counts as none, so two files are wanted.
    const size_t wanted = r.resource.empty() ? 2 : 1;
    if (files.size() != wanted)
        return Fail(error, r.resource.empty() ? "give an input file and an output file"
                                              : "give --resource NAME and an output file");
    if (wanted == 2) r.input = files[0];
    r.output = files.back();
    *request = r;
    return true;
}
