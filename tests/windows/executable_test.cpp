// The shipped tobble.exe (the one the zip holds), read as Windows reads it:
// a GUI program that needs no DLL beyond the system's, with the icon "0" in six sizes,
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

// The icon at every size the shell shows: 16, 24 and 48 pixels drawn at their
// size, 32, 64 and 256 the 32-pixel picture at 1, 2 and 8 times.
TEST_F(ExecutableTest, TheIconIsTheGroupNamedZeroWithSixSizesOf16Colours) {
    EXPECT_EQ(Resource(MAKEINTRESOURCEW(0), RT_GROUP_ICON), "") << "0 as a number, not a name";
    const std::string group = Resource(L"0", RT_GROUP_ICON);
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    ASSERT_EQ(group.size(), 6u + 14u * 6) << "a group header and six entries";
    const auto* bytes = reinterpret_cast<const unsigned char*>(group.data());
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 1) << "an icon, not a cursor";
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 6) << "six images";
    for (int i = 0; i < 6; ++i) {
        const unsigned char* entry = bytes + 6 + 14 * i;
        const int size = sizes[i];
        EXPECT_EQ(entry[0], size % 256) << size;
        EXPECT_EQ(entry[1], size % 256) << size;
        EXPECT_EQ(entry[2], 16) << size << ": colours";
        EXPECT_EQ(entry[6] | entry[7] << 8, 4) << size << ": bits per pixel";
        const int id = entry[12] | entry[13] << 8;
        const std::string image = Resource(MAKEINTRESOURCEW(id), RT_ICON);
        ASSERT_GE(image.size(), 40u) << size;
        int32_t width = 0, height = 0;
        std::memcpy(&width, image.data() + 4, 4);
        std::memcpy(&height, image.data() + 8, 4);
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, 2 * size) << "the picture and its mask";
        HICON icon = CreateIconFromResourceEx(
            reinterpret_cast<BYTE*>(const_cast<char*>(image.data())),
            static_cast<DWORD>(image.size()), TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
        EXPECT_NE(icon, nullptr) << size << ": the system cannot make an icon of it";
        if (icon) DestroyIcon(icon);
    }
    // The system picks the image of the size it asks for.
    HICON large = static_cast<HICON>(LoadImageW(module, L"0", IMAGE_ICON, 48, 48, 0));
    ASSERT_NE(large, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(large, &info));
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, 48);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(large);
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
// (no C++ runtime, threads, SDL or HTTP DLL to ship beside it).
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
        "version.dll",  "winmm.dll",    "cfgmgr32.dll", "comctl32.dll", "winhttp.dll"};
    std::set<std::string> imported;
    for (auto* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry) {
        std::string name = reinterpret_cast<const char*>(base + entry->Name);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(system.count(name)) << name << " would have to ship beside the game";
        imported.insert(name);
    }
    EXPECT_GT(imported.size(), 0u);
    // The score board is reached through the system's own HTTP client.
    EXPECT_TRUE(imported.count("winhttp.dll")) << "no WinHTTP among the imports";
    FreeLibrary(image);
}
}  // namespace
