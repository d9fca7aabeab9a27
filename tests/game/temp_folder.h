/*
 * Gives a test a temporary folder that is also the current one, so relative names given to ReadAll
 * and WriteAll land in it. The destructor returns to the earlier folder and deletes this one with
 * its contents.
 */
#pragma once
// Runs a test inside a fresh empty folder, so "Best.dat" is the test's own.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempFolder {
  public:
    TempFolder() {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "tobble-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer with
        // a closing zero.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) path_ = name.data();
        std::filesystem::current_path(path_);
    }
    ~TempFolder() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        // A test may have taken away write permission, which would stop the deletion. The error
        // code keeps these two calls from throwing in a destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

    // A file that cannot be opened gives an empty vector, the same as an empty file.
    static std::vector<unsigned char> ReadAll(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteAll(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Names in the folder, to see that no temporary file is left behind.
    int EntryCount() const {
        // Subfolders count as one entry; their contents are not visited.
        int n = 0;
        for (auto it = std::filesystem::directory_iterator(path_);
             it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
