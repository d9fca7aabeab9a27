// The browser keeps the settings beside the best score, in the persistent
// folder the page's storage keeps (platform/storage_web.cpp), so they come
// back at the next visit and are written without waiting on the storage.
#include <sys/stat.h>

#include "platform/config_folder.h"

std::string SettingsFolder() {
    return "/tobble";
}

bool MakeSettingsFolder(const std::string& folder) {
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder is the page's own: no one else's files can be in it.
std::string SettingsFilePath(const std::string& folder, const char* name, std::string*) {
    return folder + "/" + name;
}
