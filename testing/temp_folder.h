#pragma once
// A fresh empty folder for one test, removed with everything in it at the
// end. By default the test runs inside it, so "Best.dat" is the test's own;
// TempFolder::Stay leaves the current folder alone.
#include <filesystem>
#include <string>
#include <vector>

// A new folder that nobody else has, in the system's temporary folder; each
// platform's file makes one its own way (temp_folder_posix.cpp,
// temp_folder_windows.cpp).
std::filesystem::path MakeFreshFolder();

class TempFolder {
  public:
    enum Mode { Enter, Stay };
    explicit TempFolder(Mode mode = Enter);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    static std::vector<unsigned char> ReadAll(const std::string& name);
    static void WriteAll(const std::string& name, const std::vector<unsigned char>& bytes);
    // Names in the folder, to see that no temporary file is left behind.
    int EntryCount() const;

  private:
    std::filesystem::path previous_;  // empty unless the test entered the folder
    std::filesystem::path path_;
};
