#include <windows.h>

#include <new>
#include <string>

#include "platform/file_read_system.h"
#include "platform/wide_text_windows.h"

namespace {
// A handle of the regular file at path (UTF-8), or INVALID_HANDLE_VALUE with
// *why set. The kind of file is judged on the handle opened: a folder does
// not open without FILE_FLAG_BACKUP_SEMANTICS, and a device ("CON", "NUL", a
// serial port) or a pipe is not a file on a disk. Other programs may go on
// reading, writing and renaming it meanwhile.
HANDLE OpenRegular(const char* path, FileOpen* why) {
    std::wstring wide;
    try {
        wide = WideFromUtf8(path ? path : "");
    } catch (const std::bad_alloc&) {
        *why = FileOpen::Refused;
        return INVALID_HANDLE_VALUE;
    }
    if (wide.empty()) {
        *why = path && *path ? FileOpen::Refused : FileOpen::Missing;  // not UTF-8, or no name
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        *why = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileOpen::Missing
                                                                              : FileOpen::Refused;
        return INVALID_HANDLE_VALUE;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(file);
        *why = FileOpen::Refused;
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

FileOpen OpenRegularFile(const char* path, OpenedFile* file) {
    FileOpen why = FileOpen::Opened;
    const HANDLE handle = OpenRegular(path, &why);
    file->system = reinterpret_cast<intptr_t>(handle);
    return handle != INVALID_HANDLE_VALUE ? FileOpen::Opened : why;
}

bool RegularFileSize(OpenedFile file, uint64_t* size) {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(reinterpret_cast<HANDLE>(file.system), &length) || length.QuadPart < 0)
        return false;
    *size = static_cast<uint64_t>(length.QuadPart);
    return true;
}

bool ReadFromFile(OpenedFile file, unsigned char* buffer, size_t capacity, size_t* got) {
    return ReadUpTo(reinterpret_cast<HANDLE>(file.system), buffer, capacity, got);
}

void CloseFile(OpenedFile file) {
    CloseHandle(reinterpret_cast<HANDLE>(file.system));
}
