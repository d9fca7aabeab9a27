/*
 * Turns the program's arguments into one CommandLine value and answers the requests that need no
 * game. ParseCommandLine reads left to right into a value that starts as a plain run, and leaves
 * early for help, version or a fault. AnswerCommandLine then takes that value: it prints and sets
 * an exit status for those three, and returns false for the actions the caller must carry out
 * itself. Nothing is copied from the arguments, so the replay and fault pointers last as long as
 * argv does.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstring>

#include "graphics/presentation_scale.h"

namespace {
// A whole number from 1 to the largest window scale, nothing else.
int ReadScale(const char* text) {
    // 0 can mean "no valid size" because the smallest size is 1. The length test comes first, so
    // "12", "2x" and the empty string fail before the digit is looked at; "3" gives 3.
    if (!text || std::strlen(text) != 1 || text[0] < '1' || text[0] > '0' + MaxWindowScale)
        return 0;
    return text[0] - '0';
}

constexpr const char* ScaleOutOfRange = "the size after --scale must be 1 to 4";
// Raising the limit stops the build here until the wording above is changed with it.
static_assert(MaxWindowScale == 4, "the message names the largest size");

// Ends what went to standard output: 0 when it all got there, else 1 with
// the reason on standard error (a full disk, a closed pipe).
int Delivered(std::FILE* to) {
    // Output is buffered, so a failed write may show up only at the flush; ferror also catches one
    // that failed earlier, while printing.
    if (std::fflush(to) == 0 && !std::ferror(to)) return 0;
    std::fprintf(stderr, "tobble: cannot write the answer: %s\n", std::strerror(errno));
    return 1;
}

// Options read before the fault are dropped for the defaults. With why left null,
// AnswerCommandLine quotes the argument instead.
CommandLine Fault(const char* argument, const char* why = nullptr) {
    return {CommandLineAction::Usage, DefaultLaunchOptions, argument, why, nullptr};
}
}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line{CommandLineAction::Run, DefaultLaunchOptions, nullptr, nullptr, nullptr};
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!a) continue;
        // Returning at once leaves later arguments unread: "--help --bogus" shows the help, while
        // "--bogus --help" is a usage fault.
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)
            return {CommandLineAction::Help, line.options, nullptr, nullptr, nullptr};
        if (std::strcmp(a, "--version") == 0)
            return {CommandLineAction::Version, line.options, nullptr, nullptr, nullptr};
        if (std::strcmp(a, "--fullscreen") == 0) {
            line.options.fullScreen = 1;
        } else if (std::strcmp(a, "--window") == 0) {
            line.options.fullScreen = 0;
        } else if (std::strcmp(a, "--scale") == 0) {
            // The bounds test comes first, so a trailing --scale becomes a fault rather than a
            // read past the arguments.
            const int scale = i + 1 < argc ? ReadScale(argv[i + 1]) : 0;
            if (scale == 0) return Fault(a, ScaleOutOfRange);
            line.options.scale = scale;
            // Steps over the size, which would otherwise be read as an argument of its own and
            // refused.
            ++i;
        } else if (std::strncmp(a, "--scale=", 8) == 0) {
            // Skips the 8 characters of "--scale=": "--scale=3" leaves "3", and "--scale=" leaves
            // an empty string, which is refused.
            const int scale = ReadScale(a + 8);
            if (scale == 0) return Fault(a, ScaleOutOfRange);
            line.options.scale = scale;
        } else if (std::strcmp(a, "--replay") == 0 || std::strcmp(a, "--verify") == 0 ||
                   std::strcmp(a, "--send") == 0) {
            // One replay a run; its file name may be anything but empty.
            if (i + 1 >= argc || !argv[i + 1] || !argv[i + 1][0] || line.replay) return Fault(a);
            // Being set also marks that a replay was given, which is how a second one is refused.
            // For --replay the action stays Run.
            line.replay = argv[++i];
            if (std::strcmp(a, "--verify") == 0) line.action = CommandLineAction::Verify;
            if (std::strcmp(a, "--send") == 0) line.action = CommandLineAction::Send;
        } else if (std::strcmp(a, "--verify-each") == 0) {
            // Alone: its replays come on standard input.
            if (argc != 2) return Fault(a, "--verify-each takes nothing else on the command line");
            line.action = CommandLineAction::VerifyEach;
        } else {
            return Fault(a);
        }
    }
    return line;
}

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: tobble [--fullscreen | --window] [--scale N]\n"
                 "       tobble --help | --version\n"
                 "       tobble --replay FILE | --verify FILE | --send FILE\n"
                 "       tobble --verify-each\n"
                 "\n"
                 "  --fullscreen  start in full screen (Alt+Enter or F11 switches)\n"
                 "  --window      start in a window\n"
                 "  --scale N     the window at N times 640 x 480, N from 1 to %d\n"
                 "  --help        show this help and end\n"
                 "  --version     show the version and end\n"
                 "  --replay FILE play the recorded game FILE in the window (in the\n"
                 "                game's window already open, when there is one)\n"
                 "  --verify FILE play FILE with no window or sound and check it: prints\n"
                 "                the score, frames and hash; exit 0 when it plays as\n"
                 "                recorded, 1 when it does not, 2 when FILE is no replay\n"
                 "  --verify-each start once, then verify each replay file named on a line\n"
                 "                of standard input as --verify does, each in a fork of\n"
                 "                the ready game (POSIX systems; answers framed as in\n"
                 "                the manual)\n"
                 "  --send FILE   send FILE to the score board of the settings (board-url,\n"
                 "                board-name) and print its verdict: exit 0 verified or\n"
                 "                queued, 1 refused, 2 no board or no network\n"
                 "\n"
                 "These hold for this run; the settings chosen in the game's Options\n"
                 "menu are kept in the user's configuration folder.\n",
                 MaxWindowScale);
}

void PrintVersion(std::FILE* to) {
    std::fprintf(to, "tobble %s\n", TOBBLE_VERSION);
}

// On false *exitStatus is left untouched, so the caller may read it only after true.
bool AnswerCommandLine(const CommandLine& line, int* exitStatus) {
    switch (line.action) {
        case CommandLineAction::Run:
        case CommandLineAction::Verify:
        case CommandLineAction::VerifyEach:
        case CommandLineAction::Send:
            return false;
        case CommandLineAction::Help:
            PrintUsage(stdout);
            *exitStatus = Delivered(stdout);
            return true;
        case CommandLineAction::Version:
            PrintVersion(stdout);
            *exitStatus = Delivered(stdout);
            return true;
        case CommandLineAction::Usage:
            if (line.why)
                std::fprintf(stderr, "tobble: %s\n\n", line.why);
            else
                std::fprintf(stderr, "tobble: not understood: '%s'\n\n",
                             line.fault ? line.fault : "");
            PrintUsage(stderr);
            *exitStatus = ExitUsage;
            return true;
    }
    // Reached only if action holds a value outside the enumeration, as each named one returns
    // above.
    return false;
}
