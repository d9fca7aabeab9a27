/*
 * Makes the folder with mkdtemp, which writes the name it chose over the X's in pattern, so
 * pattern is the path returned.
 */
#include "testing/temp_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

std::filesystem::path MakeFreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tobble-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}
