#include "platform/file_read.h"

#include <new>

#include "platform/file_read_system.h"

namespace {
// The file at path opened into *file; else false with *why saying what was found.
bool Open(const char* path, OpenedFile* file, FileRead* why) {
    const FileOpen opened = OpenRegularFile(path, file);
    if (opened == FileOpen::Opened) return true;
    *why = opened == FileOpen::Missing ? FileRead::Missing : FileRead::Refused;
    return false;
}
}  // namespace

FileRead ReadFileStart(const char* path, void* buffer, size_t capacity, size_t* got) {
    *got = 0;
    FileRead why = FileRead::Done;
    OpenedFile file{};
    if (!Open(path, &file, &why)) return why;
    const bool read = ReadFromFile(file, static_cast<unsigned char*>(buffer), capacity, got);
    CloseFile(file);
    if (!read) *got = 0;
    return read ? FileRead::Done : FileRead::Refused;
}

FileRead ReadWholeFile(const char* path, size_t limit, std::vector<unsigned char>* bytes) {
    bytes->clear();
    FileRead why = FileRead::Done;
    OpenedFile file{};
    if (!Open(path, &file, &why)) return why;
    FileRead result = FileRead::Refused;
    uint64_t size = 0;
    if (RegularFileSize(file, &size) && size <= limit) {
        try {
            // One byte more than the size, to see a file that grows while we read.
            const auto length = static_cast<size_t>(size);
            bytes->resize(length + 1);
            size_t got = 0;
            if (ReadFromFile(file, bytes->data(), bytes->size(), &got) && got <= length) {
                bytes->resize(got);
                result = FileRead::Done;
            }
        } catch (const std::bad_alloc&) {
            // refused, as a file too large to hold
        }
    }
    CloseFile(file);
    if (result != FileRead::Done) std::vector<unsigned char>().swap(*bytes);
    return result;
}

bool FileIsReadable(const char* path) {
    FileRead why = FileRead::Done;
    OpenedFile file{};
    if (!Open(path, &file, &why)) return false;
    CloseFile(file);
    return true;
}
