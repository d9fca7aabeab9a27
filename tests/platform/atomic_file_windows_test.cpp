// Windows: a private file (the player's key) is made with a DACL that lets
// its user alone in and inherits nothing from the folder; a plain one (the
// best score) takes the folder's, as every other file there does.
#include <windows.h>

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/wide_text_windows.h"
#include "testing/temp_folder.h"

namespace {
namespace fs = std::filesystem;

std::vector<unsigned char> ProcessUser() {
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    EXPECT_TRUE(GetTokenInformation(token, TokenUser, user.data(), size, &size));
    CloseHandle(token);
    return user;
}

struct Access {
    bool read = false;
    bool isProtected = false;
    int entries = -1;
    bool onlyUserAllowed = false;  // every entry allows, and only this process's user
};

Access AccessOf(const fs::path& file) {
    Access access;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return access;
    access.read = true;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    access.isProtected = control & SE_DACL_PROTECTED;
    const std::vector<unsigned char> user = ProcessUser();
    PSID self = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    if (dacl) {
        access.entries = dacl->AceCount;
        access.onlyUserAllowed = dacl->AceCount > 0;
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            void* entry = nullptr;
            GetAce(dacl, i, &entry);
            auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
            if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE ||
                !EqualSid(reinterpret_cast<PSID>(&allowed->SidStart), self) ||
                (allowed->Mask & FILE_ALL_ACCESS) != FILE_ALL_ACCESS)
                access.onlyUserAllowed = false;
        }
    }
    LocalFree(descriptor);
    return access;
}

std::string Utf8(const fs::path& path) {
    return Utf8FromWide(path.wstring());
}

std::string Contents(const fs::path& file) {
    const std::vector<unsigned char> bytes = TempFolder::ReadAll(Utf8(file));
    return std::string(bytes.begin(), bytes.end());
}

// Wine keeps no DACL of a file: it answers with entries made from the Unix
// mode whatever was set. Where a protected DACL set on a file does not come
// back, the private file's cannot be seen either.
bool FilesKeepTheirDacls(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    TempFolder::WriteAll(Utf8(probe), {'p'});
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const bool set = ConvertStringSecurityDescriptorToSecurityDescriptorW(
                         L"D:P(A;;FA;;;WD)", SDDL_REVISION_1, &descriptor, nullptr) &&
                     SetFileSecurityW(probe.c_str(), DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
    const bool kept = set && AccessOf(probe).isProtected;
    fs::remove(probe);
    return kept;
}

TEST(WindowsPrivateFileTest, AKeyLetsItsUserAloneInFromItsFirstWriteOn) {
    TempFolder temp;
    if (!FilesKeepTheirDacls(temp.path()))
        GTEST_SKIP() << "this system keeps no DACL of a file (Wine makes one from the Unix mode)";
    const fs::path key = temp.path() / "board.key";
    ASSERT_TRUE(ReplacePrivateFileAtomically(Utf8(key).c_str(), "key = one\n", 10));
    Access access = AccessOf(key);
    ASSERT_TRUE(access.read);
    EXPECT_TRUE(access.isProtected) << "the key inherits the folder's entries";
    EXPECT_EQ(access.entries, 1);
    EXPECT_TRUE(access.onlyUserAllowed);
    EXPECT_EQ(Contents(key), "key = one\n");

    // A key file that was there before with the folder's entries (written
    // by hand, or copied in) gets the private DACL with its next write.
    const fs::path old = temp.path() / "old.key";
    ASSERT_TRUE(ReplaceFileAtomically(Utf8(old).c_str(), "key = old\n", 10));
    ASSERT_TRUE(ReplacePrivateFileAtomically(Utf8(old).c_str(), "key = two\n", 10));
    access = AccessOf(old);
    EXPECT_TRUE(access.isProtected && access.entries == 1 && access.onlyUserAllowed)
        << "protected " << access.isProtected << ", " << access.entries << " entries";
    EXPECT_EQ(Contents(old), "key = two\n");
    EXPECT_EQ(temp.EntryCount(), 2) << "a temporary was left";

    // The best score, beside it, takes the folder's entries as any file does.
    const fs::path best = temp.path() / "Best.dat";
    ASSERT_TRUE(ReplaceFileAtomically(Utf8(best).c_str(), "best", 4));
    EXPECT_FALSE(AccessOf(best).isProtected);
}

}  // namespace
