/*
 * Runs argument lists through ParseCommandLine and checks what it makes of them, then passes
 * parsed lines to AnswerCommandLine and checks the exit status and the text printed. Parsing
 * yields an action with either options or the argument at fault; answering returns true when the
 * program has nothing more to do. Output is caught with gtest's capture, which has to be started
 * before the call and collected after it.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
CommandLine Parse(std::vector<const char*> args) {
    // Options start at the second argument, so a program name goes in first. The vector is taken
    // by value, which leaves the caller's table row as it was.
    args.insert(args.begin(), "tobble");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, OptionsAndFaults) {
    struct Case {
        std::vector<const char*> args;
        CommandLineAction action;
        int scale;
        int fullScreen;
        const char* fault;
    };
    using A = CommandLineAction;
    // A scale of 0 and a fullScreen of -1 mean that the option was not given. Reading stops at
    // --version, so the --bogus after it is no fault, while the scale read before it is kept. A
    // bad size is reported under its option, not its value: "--scale", "5" gives "--scale". An
    // empty "--scale=" does not take the next argument as its size, and --verify-each has to stand
    // alone, whichever side the other argument is on.
    const Case cases[] = {
        {{}, A::Run, 0, -1, nullptr},
        {{"--fullscreen"}, A::Run, 0, 1, nullptr},
        {{"--window"}, A::Run, 0, 0, nullptr},
        {{"--fullscreen", "--window"}, A::Run, 0, 0, nullptr},  // the last wins
        {{"--scale", "3"}, A::Run, 3, -1, nullptr},
        {{"--scale=2", "--fullscreen"}, A::Run, 2, 1, nullptr},
        {{"--scale", "1", "--scale", "4"}, A::Run, 4, -1, nullptr},
        {{"--help"}, A::Help, 0, -1, nullptr},
        {{"--scale", "2", "--version", "--bogus"}, A::Version, 2, -1, nullptr},
        {{"--scale"}, A::Usage, 0, -1, "--scale"},
        {{"--scale", "5"}, A::Usage, 0, -1, "--scale"},
        {{"--scale", "0"}, A::Usage, 0, -1, "--scale"},
        {{"--scale", "2x"}, A::Usage, 0, -1, "--scale"},
        {{"--scale=", "1"}, A::Usage, 0, -1, "--scale="},
        {{"--bogus"}, A::Usage, 0, -1, "--bogus"},
        {{"-f"}, A::Usage, 0, -1, "-f"},
        {{"fullscreen"}, A::Usage, 0, -1, "fullscreen"},
        {{"--window", "--Help"}, A::Usage, 0, -1, "--Help"},
        {{"--verify-each"}, A::VerifyEach, 0, -1, nullptr},
        {{"--verify-each", "game.replay"}, A::Usage, 0, -1, "--verify-each"},
        {{"--window", "--verify-each"}, A::Usage, 0, -1, "--verify-each"},
        {{"--verify-each", "--window"}, A::Usage, 0, -1, "--verify-each"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.action, c.action) << what;
        // After a fault only the argument named counts; the 0 and -1 in those rows are fillers and
        // are not compared.
        if (c.action != A::Usage) {
            EXPECT_EQ(line.options.scale, c.scale) << what;
            EXPECT_EQ(line.options.fullScreen, c.fullScreen) << what;
        } else {
            EXPECT_STREQ(line.fault, c.fault) << what;
        }
    }
}

TEST(CommandLineTest, HelpAndVersionEndWithZeroAndAFaultWithTwo) {
    // The -1 is a mark no answer gives: it shows below that a line which lets the program run
    // leaves status untouched.
    int status = -1;
    EXPECT_FALSE(AnswerCommandLine(Parse({"--window"}), &status));
    EXPECT_EQ(status, -1);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(AnswerCommandLine(Parse({"--version"}), &status));
    const std::string version = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(version.rfind("tobble ", 0), 0u) << version;
    // "tobble " is 7 characters long, so at least 3 more have to follow.
    EXPECT_GT(version.size(), 9u) << "a version follows the name";

    testing::internal::CaptureStdout();
    EXPECT_TRUE(AnswerCommandLine(Parse({"--help"}), &status));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--scale N"), std::string::npos);
    EXPECT_EQ(status, 0);

    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(AnswerCommandLine(Parse({"--frobnicate"}), &status));
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, ExitUsage);
    EXPECT_TRUE(out.empty()) << "the usage goes to standard error";
    EXPECT_NE(err.find("--frobnicate"), std::string::npos);
    EXPECT_NE(err.find("Usage: tobble"), std::string::npos);
}

// A size out of range is named as such, not as an option not understood.
TEST(CommandLineTest, AScaleOutOfRangeSaysWhatTheSizeMustBe) {
    // Too large, too small, joined with an equals sign, not a number, and no size at all: each has
    // to give the same message.
    const std::vector<std::vector<const char*>> lines = {
        {"--scale", "9"}, {"--scale", "0"}, {"--scale=5"}, {"--scale", "two"}, {"--scale"}};
    for (const auto& args : lines) {
        int status = -1;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(AnswerCommandLine(Parse(args), &status));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, ExitUsage) << args[0];
        EXPECT_NE(err.find("tobble: the size after --scale must be 1 to 4\n"), std::string::npos)
            << err;
        EXPECT_EQ(err.find("not understood"), std::string::npos) << err;
        EXPECT_NE(err.find("Usage: tobble"), std::string::npos) << err;
    }
}
}  // namespace
