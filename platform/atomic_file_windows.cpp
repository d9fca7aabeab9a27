#include <windows.h>

#include <string>

#include "platform/atomic_file.h"
#include "platform/wide_text_windows.h"

namespace {
// A fresh name beside path, created exclusively (CREATE_NEW), so nothing
// already there is ever opened or overwritten.
HANDLE CreateTemporary(const std::wstring& path, std::wstring* name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name = path + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(attempt);
        HANDLE file = CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, at, chunk, &written, nullptr) || written == 0) return false;
        at += written;
        size -= written;
    }
    return true;
}
}  // namespace

// The bytes reach the disk (FlushFileBuffers) before the rename, and the
// rename replaces the old file in one step, written through to the disk, so
// the old file is never deleted first.
bool ReplaceFileAtomically(const char* path, const void* bytes, size_t size) {
    const std::wstring target = WideFromUtf8(path ? path : "");
    if (target.empty()) return false;
    std::wstring temporary;
    HANDLE file = CreateTemporary(target, &temporary);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = WriteAll(file, bytes, size) && FlushFileBuffers(file);
    if (!CloseHandle(file)) written = false;
    if (written && !MoveFileExW(temporary.c_str(), target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        written = false;
    if (!written) DeleteFileW(temporary.c_str());
    return written;
}
