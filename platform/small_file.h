#pragma once
// Reading a small file the user or another program may have put anything in
// place of: a folder, a FIFO, a device, a huge file.
#include <cstddef>
#include <string>

enum class SmallFileRead {
    Read,     // *contents holds the whole file
    Missing,  // nothing of that name
    Refused,  // there is something, but not a readable regular file of at most limit bytes
};

// Reads the whole file into *contents without ever blocking on what is not a regular file.
SmallFileRead ReadSmallFile(const std::string& path, size_t limit, std::string* contents);
