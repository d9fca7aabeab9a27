#pragma once
// The command line, as desktop programs are expected to have one:
//
//   tobble [--fullscreen | --window] [--scale N]
//   tobble --help | --version
//   tobble --replay FILE | --verify FILE | --send FILE
//   tobble --verify-each
//
// What it asks for holds for this run only; the settings file keeps what the
// player chooses in the game.
#include <cstdio>

struct LaunchOptions {
    int scale;       // 1 to 4; 0 when not given
    int fullScreen;  // 1 full screen, 0 a window, -1 when not given
};

enum class CommandLineAction { Run, Help, Version, Usage, Verify, VerifyEach, Send };

struct CommandLine {
    CommandLineAction action;
    LaunchOptions options;
    const char* fault;   // for Usage: the argument that was not understood
    const char* why;     // for Usage: what is wrong with it, when more than that can be said
    const char* replay;  // --replay, --verify or --send: the replay file; null otherwise
};

inline constexpr LaunchOptions DefaultLaunchOptions{0, -1};
inline constexpr int ExitUsage = 2;  // the command line was not understood

// Reads the arguments after the program's name; the last of --fullscreen and
// --window wins, and --help or --version ends the reading.
CommandLine ParseCommandLine(int argc, const char* const* argv);
void PrintUsage(std::FILE* to);
void PrintVersion(std::FILE* to);
// Handles --help, --version and a command line not understood: true when the
// program should end with *exitStatus instead of running. The answer to
// --help or --version that cannot be written (a full disk) ends with 1.
bool AnswerCommandLine(const CommandLine& line, int* exitStatus);
