// The shipped tobble.exe (the one the zip holds), read as Windows reads it:
// a GUI program that needs no DLL beyond the system's, with the icon "0",
// version information of the project's version and a manifest that asks for
// DPI awareness and today's common controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

namespace {
// The build passes the path as this machine writes it; under Wine a
// machine path is found through the drive Z:, which is its root.
std::wstring ExecutablePath() {
    std::string path = TOBBLE_SHIPPED_EXE;
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    return std::wstring(path.begin(), path.end());
}

class ExecutableTest : public testing::Test {
  protected:
    void SetUp() override {
        module = LoadLibraryExW(ExecutablePath().c_str(), nullptr,
                                LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << "cannot read the executable: " << GetLastError();
    }
    void TearDown() override {
        if (module) FreeLibrary(module);
    }
    std::string Resource(const wchar_t* name, const wchar_t* type) const {
        HRSRC found = FindResourceW(module, name, type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(module, found);
        const char* bytes = static_cast<const char*>(LockResource(loaded));
        return std::string(bytes, SizeofResource(module, found));
    }
    HMODULE module = nullptr;
};

TEST_F(ExecutableTest, TheIconIsTheGroupNamedZeroWithOne32By32ImageOf16Colours) {
    EXPECT_EQ(Resource(MAKEINTRESOURCEW(0), RT_GROUP_ICON), "") << "0 as a number, not a name";
    const std::string group = Resource(L"0", RT_GROUP_ICON);
    ASSERT_EQ(group.size(), 6u + 14u) << "a group header and one entry";
    const auto* bytes = reinterpret_cast<const unsigned char*>(group.data());
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 1) << "an icon, not a cursor";
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 1) << "one image";
    EXPECT_EQ(bytes[6], 32);
    EXPECT_EQ(bytes[7], 32);
    EXPECT_EQ(bytes[8], 16) << "colours";
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 4) << "bits per pixel";
    const int id = bytes[18] | bytes[19] << 8;
    const std::string image = Resource(MAKEINTRESOURCEW(id), RT_ICON);
    ASSERT_GE(image.size(), 40u);
    int32_t height = 0;
    std::memcpy(&height, image.data() + 8, 4);
    EXPECT_EQ(height, 64) << "the picture and its mask";
    HICON icon = CreateIconFromResourceEx(reinterpret_cast<BYTE*>(const_cast<char*>(image.data())),
                                          static_cast<DWORD>(image.size()), TRUE, 0x00030000, 32,
                                          32, LR_DEFAULTCOLOR);
    EXPECT_NE(icon, nullptr) << "the system cannot make an icon of it";
    if (icon) DestroyIcon(icon);
}

TEST_F(ExecutableTest, VersionInformationCarriesTheProjectVersion) {
    const std::wstring path = ExecutablePath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), TOBBLE_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), TOBBLE_VERSION_MINOR);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), TOBBLE_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    const struct {
        const wchar_t* field;
        std::string value;
    } strings[] = {
        {L"ProductVersion", TOBBLE_VERSION}, {L"FileVersion", TOBBLE_VERSION},
        {L"ProductName", "Tobble"},          {L"OriginalFilename", "tobble.exe"},
        {L"CompanyName", "Quorvel"},
    };
    for (const auto& s : strings) {
        wchar_t* value = nullptr;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + s.field;
        ASSERT_TRUE(
            VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length));
        const std::wstring wide(value);
        EXPECT_EQ(std::string(wide.begin(), wide.end()), s.value);
    }
}

TEST_F(ExecutableTest, TheManifestAsksForDpiAwarenessAndCommonControls) {
    const std::string manifest = Resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_FALSE(manifest.empty());
    for (const char* part : {"<dpiAware", "PerMonitorV2", "Microsoft.Windows.Common-Controls",
                             "version=\"6.0.0.0\"", "asInvoker"})
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

// What the loader would need: a GUI subsystem and imports of system DLLs only
// (no C++ runtime, threads or SDL DLL to ship beside it).
TEST_F(ExecutableTest, AGuiProgramThatImportsOnlyTheSystemsDlls) {
    HMODULE image = LoadLibraryExW(ExecutablePath().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(image, nullptr);
    const auto* base = reinterpret_cast<const unsigned char*>(image);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const std::set<std::string> system = {
        "advapi32.dll", "gdi32.dll",    "imm32.dll",    "kernel32.dll", "msvcrt.dll",
        "ole32.dll",    "oleaut32.dll", "setupapi.dll", "shell32.dll",  "user32.dll",
        "version.dll",  "winmm.dll",    "cfgmgr32.dll", "comctl32.dll"};
    int imported = 0;
    for (auto* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry, ++imported) {
        std::string name = reinterpret_cast<const char*>(base + entry->Name);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(system.count(name)) << name << " would have to ship beside the game";
    }
    EXPECT_GT(imported, 0);
    FreeLibrary(image);
}
}  // namespace
