// Windows: the single-instance guard on the named mutex and the 4-byte
// shared mapping. The tests use names of their own, so a game running on
// the same desktop is never touched.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "app/instance_guard.h"

namespace {
constexpr const char* Name = "tobble-guard-test";
const wchar_t* const Mutex = L"tobble-guard-test";
const wchar_t* const Mapping = L"map_tobble-guard-test";

bool MutexExists() {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, Mutex);
    if (mutex) CloseHandle(mutex);
    return mutex != nullptr;
}

// The 4 bytes a later start reads, or nothing when there is no mapping.
bool ReadMapping(uint32_t* value) {
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, Mapping);
    if (!mapping) return false;
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof *value);
    if (view) {
        std::memcpy(value, view, sizeof *value);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return view != nullptr;
}

class InstanceGuardTest : public testing::Test {
  protected:
    void TearDown() override {
        ReleaseGuard(&first);
        ReleaseGuard(&second);
    }
    InstanceGuard first;
    InstanceGuard second;
};

TEST_F(InstanceGuardTest, SecondStartFindsTheMutexAndTheNamesGoWithTheFirst) {
    ASSERT_EQ(CheckFirstInstance(&first, Name), 1);
    EXPECT_FALSE(first.anotherRuns);
    EXPECT_TRUE(MutexExists());

    EXPECT_EQ(CheckFirstInstance(&second, Name), 0);
    EXPECT_TRUE(second.anotherRuns);
    EXPECT_EQ(second.mutex, nullptr) << "a second start holds nothing";
    EXPECT_TRUE(MutexExists()) << "the second start must not take the name away";

    ReleaseGuard(&first);
    EXPECT_FALSE(MutexExists());
    EXPECT_EQ(CheckFirstInstance(&second, Name), 1);
}

TEST_F(InstanceGuardTest, TheMappingHoldsTheWindowFromPublishingToRelease) {
    ASSERT_EQ(CheckFirstInstance(&first, Name), 1);
    uint32_t value = 1;
    EXPECT_FALSE(ReadMapping(&value)) << "published before the window exists";
    // A start now finds the mutex but no window, and leaves the first alone.
    EXPECT_EQ(CheckFirstInstance(&second, Name), 0);
    EXPECT_TRUE(second.anotherRuns);

    // Without a system window (SDL's dummy driver) the handle published is 0,
    // which a later start never tries to bring forward.
    ASSERT_EQ(PublishWindow(&first, Name, nullptr), 1);
    ASSERT_TRUE(ReadMapping(&value));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(CheckFirstInstance(&second, Name), 0);

    ReleaseGuard(&first);
    EXPECT_FALSE(ReadMapping(&value)) << "the mapping outlived the guard";
    EXPECT_EQ(first.mutex, nullptr);
    EXPECT_EQ(first.mapping, nullptr);
    EXPECT_EQ(first.view, nullptr);
}

TEST_F(InstanceGuardTest, PublishingNeedsTheMutex) {
    EXPECT_EQ(PublishWindow(&first, Name, nullptr), 0);
    uint32_t value = 0;
    EXPECT_FALSE(ReadMapping(&value));
}
}  // namespace
