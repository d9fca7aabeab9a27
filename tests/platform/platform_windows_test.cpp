// Windows: the program folder from the module's path in wide characters,
// paths with drive letters and backslashes, the volume mixer's launch, and
// the waitable timer of the precise waits.
// Some cases start a copy of this test program, placed where the case needs
// it, with TOBBLE_PLATFORM_CHILD naming what the copy reports; the copy
// writes its report into the current folder and never reaches the tests.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/file_read.h"
#include "platform/launch.h"
#include "platform/launch_windows.h"
#include "platform/paths.h"
#include "platform/wait_timer_windows.h"
#include "platform/wide_text_windows.h"
#include "testing/environment.h"
#include "testing/temp_folder.h"

namespace {
namespace fs = std::filesystem;
constexpr const char* Role = "TOBBLE_PLATFORM_CHILD";

// Written whole before it appears under its name, so the test never reads half.
void Report(const std::string& text) {
    std::ofstream("report.tmp", std::ios::binary) << text;
    fs::rename("report.tmp", "report.txt");
}

// What a copy reports: its folder and whether the loose files beside it
// are found, or the command line it was started with.
[[noreturn]] void RunChild(const std::string& role) {
    if (role == "folder") {
        const std::string folder = ProgramFolder();
        std::vector<unsigned char> sheet;
        ReadWholeFile(JoinPath(folder, "charactor.bmp").c_str(), 64, &sheet);
        Report(folder + "\n" + (ProgramFileIsReadable("LOVE") ? "LOVE" : "-") + "\n" +
               std::string(sheet.begin(), sheet.end()));
    } else if (role == "launched") {
        Report(Utf8FromWide(GetCommandLineW()));
    } else if (role == "exit") {
    } else if (role == "wait") {
        Sleep(60000);  // until the test kills it
    }
    std::exit(0);
}
const bool isChild = [] {
    if (const char* role = std::getenv(Role)) RunChild(role);
    return false;
}();

fs::path ThisProgram() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return self;
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path FromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// Runs program with the role set, in the current folder, and waits for it.
bool RunCopy(const fs::path& program, const char* role) {
    SetEnv(Role, role);
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                                        FALSE, 0, nullptr, nullptr, &startup, &child);
    UnsetEnv(Role);
    if (!started) return false;
    WaitForSingleObject(child.hProcess, 30000);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return true;
}

// A copy started under Wine on a busy machine can take many seconds to come
// up, so the report is waited for up to a minute; none at all reads as
// empty, which every caller's check then names.
std::string ReadReport() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists("report.txt") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in("report.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WindowsPathsTest, JoinAndAbsoluteWithDrivesAndBackslashes) {
    ASSERT_FALSE(isChild);
    EXPECT_EQ(JoinPath("C:\\Games\\Tobble", "charactor.bmp"), "C:\\Games\\Tobble\\charactor.bmp");
    const struct {
        const char* name;
        bool absolute;
    } cases[] = {
        {"C:\\Games\\x.bmp", true},
        {"c:/games/x.bmp", true},
        {"\\\\server\\share\\x.bmp", true},
        {"\\x.bmp", true},
        {"/x.bmp", true},
        {"C:x.bmp", false},
        {"C:", false},
        {"x.bmp", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAbsolutePath(c.name), c.absolute) << c.name;
}

// Each kind of name, read as the best score, the marker and a loose bitmap are.
TEST(WindowsFileReadTest, EachKindOfNameGivesItsOutcome) {
    TempFolder temp;
    std::ofstream("twelve", std::ios::binary) << "0123456789ab";
    std::ofstream("empty", std::ios::binary);
    std::ofstream(fs::path(u8"zwölf ☃"), std::ios::binary) << "0123456789ab";
    fs::create_directory("folder");
    const struct {
        std::string path;
        FileRead expected;
        size_t bytes;  // what ReadFileStart with room for 8 delivers
    } cases[] = {
        {"twelve", FileRead::Done, 8},
        {"empty", FileRead::Done, 0},
        {"zw\xc3\xb6lf \xe2\x98\x83", FileRead::Done, 8},  // the name in UTF-8
        {Utf8(temp.path() / "twelve"), FileRead::Done, 8},
        {"missing", FileRead::Missing, 0},
        {"missing\\inside", FileRead::Missing, 0},
        {"folder", FileRead::Refused, 0},
        {"NUL", FileRead::Refused, 0},  // devices are no files on a disk
        {"CON", FileRead::Refused, 0},
        {"\xff\xfe not UTF-8", FileRead::Refused, 0},
    };
    for (const auto& c : cases) {
        unsigned char buffer[8] = {};
        size_t got = 99;
        EXPECT_EQ(ReadFileStart(c.path.c_str(), buffer, sizeof buffer, &got), c.expected) << c.path;
        EXPECT_EQ(got, c.bytes) << c.path;
        EXPECT_EQ(FileIsReadable(c.path.c_str()), c.expected == FileRead::Done) << c.path;
        std::vector<unsigned char> whole{1, 2, 3};
        EXPECT_EQ(ReadWholeFile(c.path.c_str(), 64, &whole), c.expected) << c.path;
        if (c.expected != FileRead::Done) {
            EXPECT_TRUE(whole.empty()) << c.path;
        }
    }
    std::vector<unsigned char> whole;
    EXPECT_EQ(ReadWholeFile("twelve", 11, &whole), FileRead::Refused) << "longer than the limit";
    unsigned char buffer[1];
    size_t got = 0;
    EXPECT_EQ(ReadFileStart(nullptr, buffer, sizeof buffer, &got), FileRead::Missing);
}

// The folder and the loose files are found wherever the game is unpacked,
// whatever characters the folder's name holds.
TEST(WindowsPathsTest, ProgramFolderWithAnyCharactersFindsTheFilesBesideIt) {
    TempFolder temp;
    const fs::path folder = temp.path() / u8"Spiele ü 日本 ☃";
    fs::create_directories(folder);
    fs::copy_file(ThisProgram(), folder / "tobble.exe");
    std::ofstream(folder / "LOVE") << "";
    std::ofstream(folder / "charactor.bmp", std::ios::binary) << "sheet";

    ASSERT_TRUE(RunCopy(folder / "tobble.exe", "folder"));
    const std::string report = ReadReport();
    const size_t line = report.find('\n');
    ASSERT_NE(line, std::string::npos) << report;
    const fs::path reported = FromUtf8(report.substr(0, line));
    EXPECT_TRUE(fs::equivalent(reported, folder)) << report.substr(0, line);
    EXPECT_NE(report[line - 1], '\\') << "a trailing separator";
    EXPECT_EQ(report.substr(line + 1), "LOVE\nsheet");
}

class VolumeLaunchTest : public testing::Test {
  protected:
    void SetUp() override {
        folder = temp.path() / u8"System ☃";
        fs::create_directories(folder);
        SetSystemFolderForTesting(Utf8(folder));
    }
    void TearDown() override { SetSystemFolderForTesting(""); }
    TempFolder temp;  // the current folder: the copies report here
    fs::path folder;
};

TEST_F(VolumeLaunchTest, NothingToLaunchDoesNothing) {
    EXPECT_EQ(LaunchVolumeControl(), 0);
    fs::create_directory(folder / "SndVol.exe");  // a folder of that name is no program
    EXPECT_EQ(LaunchVolumeControl(), 0);
}

TEST_F(VolumeLaunchTest, TheMixerStartsByItsFullPathWithNothingElseOnItsCommandLine) {
    for (const char* name : {"Sndvol32.exe", "SndVol.exe"}) {
        fs::copy_file(ThisProgram(), folder / name);
        SetEnv(Role, "launched");
        const int launched = LaunchVolumeControl();
        UnsetEnv(Role);
        EXPECT_EQ(launched, 1) << name;
        // With both there, the mixer of today's systems is the one started.
        const std::string report = ReadReport();
        ASSERT_GE(report.size(), 2u) << name << ": no report from the started copy within a minute";
        EXPECT_TRUE(fs::equivalent(FromUtf8(report.substr(1, report.size() - 2)), folder / name))
            << report;
        EXPECT_EQ(report.front(), '"');
        EXPECT_EQ(report.back(), '"');
        for (int i = 0; i < 100 && fs::exists("report.txt"); ++i) {
            std::error_code busy;
            if (fs::remove("report.txt", busy)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}
}  // namespace

namespace {
// A kill in the middle of a save leaves its temporary; the next save removes
// the temporaries of processes that are gone, and nothing else.
TEST(WindowsReplaceTest, TheNextReplacementRemovesTemporariesOfProcessesThatAreGone) {
    TempFolder temp;
    const fs::path program = ThisProgram();
    SetEnv(Role, "wait");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION live{}, gone{};
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &startup, &live));
    SetEnv(Role, "exit");
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &startup, &gone));
    UnsetEnv(Role);
    WaitForSingleObject(gone.hProcess, 30000);
    CloseHandle(gone.hThread);
    CloseHandle(gone.hProcess);  // its number belongs to no process now
    const std::string dead = std::to_string(gone.dwProcessId);
    const std::string alive = std::to_string(live.dwProcessId);
    const std::string own = std::to_string(GetCurrentProcessId());
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"Best.dat.tmp" + dead + "-0", true},
        {"Best.dat.tmp" + dead + "-15", true},
        {"Best.dat.tmp" + own + "-3", true},     // an earlier process with our number
        {"Best.dat.tmp" + alive + "-0", false},  // its save may be under way
        {"Best.dat.tmp", false},
        {"Best.dat.tmp" + dead, false},
        {"Best.dat.tmp" + dead + "-0x", false},
        {"Best.dat.tmp" + dead + "-0.bak", false},
        {"Best.dat.new", false},
        {"Other.dat.tmp" + dead + "-0", false},
    };
    for (const auto& c : cases) std::ofstream(c.name) << "left";
    EXPECT_TRUE(ReplaceFileAtomically("Best.dat", "new", 3));
    for (const auto& c : cases) EXPECT_EQ(fs::exists(c.name), !c.removed) << c.name;

    // Files written once under new names (the replays): their temporaries by their ending.
    const struct {
        std::string name;
        bool removed;
    } endings[] = {
        {"game-1.replay.tmp" + dead + "-0", true},   {"GAME-2.REPLAY.tmp" + dead + "-1", true},
        {"game-3.replay.tmp" + alive + "-0", false}, {"game-4.replay.tmp" + dead + "-0.bak", false},
        {"notes.txt.tmp" + dead + "-0", false},
    };
    for (const auto& c : endings) std::ofstream(c.name) << "left";
    RemoveStaleTemporariesIn(Utf8(fs::current_path()).c_str(), ".replay");
    for (const auto& c : endings) EXPECT_EQ(fs::exists(c.name), !c.removed) << c.name;
    TerminateProcess(live.hProcess, 0);
    WaitForSingleObject(live.hProcess, 30000);
    CloseHandle(live.hThread);
    CloseHandle(live.hProcess);
}
}  // namespace

namespace {
// A Best.dat held open by a program that does not share its deletion (an
// editor, a virus scanner) cannot be replaced: the old bytes stay whole and
// no temporary is left beside them.
TEST(WindowsReplaceTest, AFileHeldOpenByAnotherProgramKeepsItsBytes) {
    TempFolder temp;
    const fs::path target = temp.path() / "Best.dat";
    std::ofstream(target, std::ios::binary) << "old";
    HANDLE reader = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReplaceFileAtomically(Utf8(target).c_str(), "new", 3));
    CloseHandle(reader);
    {
        std::ifstream in(target, std::ios::binary);  // itself a reader that holds the file
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1)
        << "a temporary was left";
    // Once the other program lets go, the next save goes through.
    EXPECT_TRUE(ReplaceFileAtomically(Utf8(target).c_str(), "new", 3));
}
}  // namespace

namespace {
// The timer signals no sooner than asked (on the precise counter), every
// time it is set again, and each thread has one of its own.
TEST(WindowsWaitTimerTest, SignalsNoSoonerThanAskedAndEachThreadHasItsOwn) {
    SetClockHooks(nullptr);
    ASSERT_NE(ThreadWaitTimer(), nullptr);
    ASSERT_NE(ThreadWaitTimerKind(), WaitTimerKind::None);
    const HANDLE timer = static_cast<HANDLE>(ThreadWaitTimer());
    for (uint64_t ns : {200000ull, 1000000ull, 3000000ull}) {
        const uint64_t start = GetPreciseCounter();
        ASSERT_TRUE(ArmThreadWaitTimer(ns)) << ns;
        ASSERT_EQ(WaitForSingleObject(timer, 5000), WAIT_OBJECT_0) << ns;
        const uint64_t waited =
            (GetPreciseCounter() - start) * 1000000000ull / PreciseCounterRate();
        EXPECT_GE(waited, ns) << "ended early";
        EXPECT_EQ(WaitForSingleObject(timer, 0), static_cast<DWORD>(WAIT_TIMEOUT))
            << "a signal is used up by its wait, " << ns;
    }
    void* other = nullptr;
    std::thread([&other] { other = ThreadWaitTimer(); }).join();
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, ThreadWaitTimer());
    EXPECT_GT(WaitTimerSlackNs(), 0u);
    EXPECT_LT(WaitTimerSlackNs(), 2000000u) << "a slot of 13 ms is mostly slept";
}
}  // namespace
