#include <windows.h>

#include <new>
#include <string>

#include "platform/file_read.h"
#include "platform/wide_text_windows.h"

namespace {
// A handle of the regular file at path (UTF-8), or INVALID_HANDLE_VALUE with
// *why set. The kind of file is judged on the handle opened: a folder does
// not open without FILE_FLAG_BACKUP_SEMANTICS, and a device ("CON", "NUL", a
// serial port) or a pipe is not a file on a disk. Other programs may go on
// reading, writing and renaming it meanwhile.
HANDLE OpenRegular(const char* path, FileRead* why) {
    std::wstring wide;
    try {
        wide = WideFromUtf8(path ? path : "");
    } catch (const std::bad_alloc&) {
        *why = FileRead::Refused;
        return INVALID_HANDLE_VALUE;
    }
    if (wide.empty()) {
        *why = path && *path ? FileRead::Refused : FileRead::Missing;  // not UTF-8, or no name
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        *why = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRead::Missing
                                                                              : FileRead::Refused;
        return INVALID_HANDLE_VALUE;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(file);
        *why = FileRead::Refused;
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// Fills up to capacity bytes; false on a read error.
bool ReadUpTo(HANDLE file, unsigned char* buffer, size_t capacity, size_t* got) {
    *got = 0;
    while (*got < capacity) {
        const size_t left = capacity - *got;
        const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!ReadFile(file, buffer + *got, chunk, &n, nullptr)) return false;
        if (n == 0) break;
        *got += n;
    }
    return true;
}
}  // namespace

FileRead ReadFileStart(const char* path, void* buffer, size_t capacity, size_t* got) {
    *got = 0;
    FileRead why = FileRead::Done;
    HANDLE file = OpenRegular(path, &why);
    if (file == INVALID_HANDLE_VALUE) return why;
    const bool read = ReadUpTo(file, static_cast<unsigned char*>(buffer), capacity, got);
    CloseHandle(file);
    if (!read) *got = 0;
    return read ? FileRead::Done : FileRead::Refused;
}

FileRead ReadWholeFile(const char* path, size_t limit, std::vector<unsigned char>* bytes) {
    bytes->clear();
    FileRead why = FileRead::Done;
    HANDLE file = OpenRegular(path, &why);
    if (file == INVALID_HANDLE_VALUE) return why;
    FileRead result = FileRead::Refused;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart >= 0 &&
        static_cast<unsigned long long>(size.QuadPart) <= limit) {
        try {
            // One byte more than the size, to see a file that grows while we read.
            const auto length = static_cast<size_t>(size.QuadPart);
            bytes->resize(length + 1);
            size_t got = 0;
            if (ReadUpTo(file, bytes->data(), bytes->size(), &got) && got <= length) {
                bytes->resize(got);
                result = FileRead::Done;
            }
        } catch (const std::bad_alloc&) {
        }
    }
    CloseHandle(file);
    if (result != FileRead::Done) std::vector<unsigned char>().swap(*bytes);
    return result;
}

bool FileIsReadable(const char* path) {
    FileRead why = FileRead::Done;
    HANDLE file = OpenRegular(path, &why);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}
