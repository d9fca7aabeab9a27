/*
 * Makes a folder, moves the process into it if asked, and on destruction moves back and deletes
 * it. The current folder belongs to the whole process, so entered folders that nest must be
 * destroyed in reverse order. ReadAll and WriteAll resolve a relative name against the current
 * folder, not path_.
 */
#include "testing/temp_folder.h"

#include <fstream>

TempFolder::TempFolder(Mode mode) {
    path_ = MakeFreshFolder();
    if (mode == Enter) {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
}

TempFolder::~TempFolder() {
    // Errors are collected and dropped, because an exception leaving a destructor would end the
    // program.
    std::error_code ignored;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
    // A test may have taken the write permission away to provoke a fault.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<unsigned char> TempFolder::ReadAll(const std::string& name) {
    // A file that cannot be opened gives an empty vector, just as an empty file does.
    std::ifstream in(name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void TempFolder::WriteAll(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

int TempFolder::EntryCount() const {
    int n = 0;
    for (auto it = std::filesystem::directory_iterator(path_);
         it != std::filesystem::directory_iterator(); ++it)
        ++n;
    return n;
}
