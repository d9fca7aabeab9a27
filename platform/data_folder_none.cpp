// A platform without a data folder of its own: no replays are kept.
#include "platform/data_folder.h"

std::string ReplayFolder() {
    return "";
}

bool MakeReplayFolder(const std::string&) {
    return false;
}
