#include <new>

#include "platform/file_read.h"
#include "platform/paths.h"
#include "platform/program_folder.h"

// The program folder is looked up once; tests may put another in its place.
namespace {
std::string testFolder;
}  // namespace

const std::string& ProgramFolder() {
    static const std::string folder = FindProgramFolder();
    return testFolder.empty() ? folder : testFolder;
}

void SetProgramFolderForTesting(const std::string& folder) {
    testFolder = folder;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder + PathSeparator() + name;
}

bool ProgramFileIsReadable(const char* name) {
    try {
        return FileIsReadable(JoinPath(ProgramFolder(), name).c_str());
    } catch (const std::bad_alloc&) {
        return false;
    }
}
