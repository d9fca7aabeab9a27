#include "testing/temp_folder.h"

#include <process.h>

#include <chrono>
#include <stdexcept>
#include <string>

// No mkdtemp here: create_directory refuses a name that exists, so a name
// taken by another run is simply passed over.
std::filesystem::path MakeFreshFolder() {
    static unsigned made = 0;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() /
            ("tobble-" + std::to_string(_getpid()) + "-" + std::to_string(now % 1000000) + "-" +
             std::to_string(made++));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) return candidate;
    }
    throw std::runtime_error("cannot make a temporary folder");
}
