#pragma once
// Reading the few files the game takes from outside (the best score, the
// LOVE marker, a loose bitmap) so that nothing put under those names can
// stall it: the kind of file is judged on the file actually opened, so a
// FIFO, a device or a folder, even one swapped in after a look at the name,
// is refused at once, without waiting and without a byte read from it.
//
// Every function returns; none throws, not even when memory runs out.
#include <cstddef>
#include <vector>

enum class FileRead {
    Done,     // a regular file was read
    Missing,  // nothing of that name is there
    Refused,  // something is there, but not a regular file that could be read
};

// Reads up to capacity bytes from the start of the regular file at path; *got is how many came.
FileRead ReadFileStart(const char* path, void* buffer, size_t capacity, size_t* got);
// The whole regular file at path into *bytes; Refused when it is longer than limit or memory runs
// out.
FileRead ReadWholeFile(const char* path, size_t limit, std::vector<unsigned char>* bytes);
// True when path names a regular file that can be opened for reading.
bool FileIsReadable(const char* path);
