// Windows: the game under faults from outside, as the POSIX fault test has
// them where Windows can have them: a kill in the middle of saving the best
// score, and an instance that was killed while it held the single-instance
// names. The children are this test program started again with
// TOBBLE_FAULT_CHILD naming their part; they never reach the tests.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "app/instance_guard.h"
#include "game/best_score.h"
#include "testing/best_saves.h"
#include "testing/environment.h"
#include "testing/temp_folder.h"

namespace {
using Bytes = std::vector<unsigned char>;
constexpr const char* Role = "TOBBLE_FAULT_CHILD";
constexpr const char* GuardName = "tobble-fault-test";

// The children's parts: save for ever, or hold the guard until killed.
[[noreturn]] void RunChild(const std::string& role) {
    if (role == "save") {
        TempFolder::WriteAll("saving", {});
        for (int32_t score = 1000;; ++score) SaveBestScore(score);
    }
    if (role == "guard") {
        InstanceGuard guard;
        const bool held =
            CheckFirstInstance(&guard, GuardName) && PublishWindow(&guard, GuardName, nullptr);
        TempFolder::WriteAll(held ? "held" : "refused", {});
        for (;;) Sleep(1000);
    }
    std::exit(3);
}
const bool isChild = [] {
    if (const char* role = std::getenv(Role)) RunChild(role);
    return false;
}();

// Starts this program again in the current folder with the role set.
PROCESS_INFORMATION StartChild(const char* role) {
    SetEnv(Role, role);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    // Right after a kill Wine may still be tearing the last child down and
    // refuse a start for a moment; a few tries ride that out.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        if (attempt > 0) Sleep(100);
        started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &child);
    }
    UnsetEnv(Role);
    EXPECT_TRUE(started) << "cannot start a child: " << GetLastError();
    return child;
}

void Kill(PROCESS_INFORMATION* child) {
    TerminateProcess(child->hProcess, 9);
    WaitForSingleObject(child->hProcess, INFINITE);
    CloseHandle(child->hThread);
    CloseHandle(child->hProcess);
}

Bytes BestFile(int32_t score) {
    Bytes bytes(BestScoreFileSize);
    EncodeBestScore(score, 7, bytes.data());
    return bytes;
}

class WindowsFaultTest : public ::testing::Test {
  protected:
    TempFolder temp;  // the current folder until the test ends
};

TEST_F(WindowsFaultTest, KillWhileSavingLeavesTheOldOrANewWholeFile) {
    ASSERT_FALSE(isChild);
    TempFolder::WriteAll(BestScoreFileName, BestFile(500));
    uint32_t seed = 12345;
    int replaced = 0;
    for (int round = 0; round < 20; ++round) {
        PROCESS_INFORMATION child = StartChild("save");
        ASSERT_NE(child.hProcess, nullptr);
        // A start under Wine on a busy machine can outlast the kill's delay:
        // the delay counts from the child's first save. The mark goes once
        // the child has, as a file still open cannot be removed.
        std::error_code ignored;
        for (int i = 0; i < 500 && !std::filesystem::exists("saving", ignored); ++i) Sleep(10);
        seed = seed * 1103515245u + 12345u;
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + seed % 120));
        Kill(&child);
        std::filesystem::remove("saving", ignored);

        const Bytes bytes = TempFolder::ReadAll(BestScoreFileName);
        ASSERT_EQ(bytes.size(), BestScoreFileSize) << "round " << round;
        const int32_t score = DecodeBestScore(bytes.data(), bytes.size());
        ASSERT_TRUE(score == 500 || score >= 1000) << "round " << round << ": " << score;
        replaced += score >= 1000;
    }
    EXPECT_GT(replaced, 0) << "no save ever finished: the test proves nothing";
}

TEST_F(WindowsFaultTest, InstanceThatWasKilledDoesNotBlockTheNextStart) {
    PROCESS_INFORMATION child = StartChild("guard");
    ASSERT_NE(child.hProcess, nullptr);
    for (int i = 0; i < 300 && !std::filesystem::exists("held"); ++i) Sleep(20);
    ASSERT_TRUE(std::filesystem::exists("held")) << "the child never held the guard";

    InstanceGuard blocked;
    EXPECT_EQ(CheckFirstInstance(&blocked, GuardName), 0) << "the first instance still runs";
    EXPECT_TRUE(blocked.anotherRuns);
    ReleaseGuard(&blocked);
    Kill(&child);

    // The system closes a killed process's handles, and the names go with them.
    InstanceGuard next;
    EXPECT_EQ(CheckFirstInstance(&next, GuardName), 1);
    EXPECT_EQ(PublishWindow(&next, GuardName, nullptr), 1);
    ReleaseGuard(&next);
}
}  // namespace
