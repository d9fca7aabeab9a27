// A platform without a configuration folder of its own: no settings are kept.
#include "platform/config_folder.h"

std::string SettingsFolder() {
    return "";
}

bool MakeSettingsFolder(const std::string&) {
    return false;
}

std::string SettingsFilePath(const std::string&, const char*, std::string*) {
    return "";
}
