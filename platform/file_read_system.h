#pragma once
// The system's side of reading outside files (platform/file_read.h): opening
// only a regular file, its size, reading and closing. One file per system,
// chosen by the build: file_read_windows.cpp on Windows, file_read_posix.cpp
// everywhere else. What is read and how much (the limits, the byte past the
// size, running out of memory) is file_read.cpp's, the same everywhere.
#include <cstddef>
#include <cstdint>

// An open regular file: a descriptor or a handle, as the system has it.
struct OpenedFile {
    intptr_t system;
};

enum class FileOpen {
    Opened,
    Missing,  // nothing of that name is there
    Refused,  // something is there, but not a regular file that could be read
};
// The regular file at path opened for reading into *file. The kind of file
// is judged on what was opened, and nothing that could block or act on
// being opened is.
FileOpen OpenRegularFile(const char* path, OpenedFile* file);
// Its size in bytes; false when the system cannot tell.
bool RegularFileSize(OpenedFile file, uint64_t* size);
// Fills up to capacity bytes from where the file stands; *got is how many
// came. False on a read error.
bool ReadFromFile(OpenedFile file, unsigned char* buffer, size_t capacity, size_t* got);
void CloseFile(OpenedFile file);
