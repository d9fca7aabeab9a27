#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/atomic_file_system.h"
#include "platform/wide_text_windows.h"

namespace {
constexpr const wchar_t* TemporaryMark = L".tmp";

// A fresh name beside path, created exclusively (CREATE_NEW), so nothing
// already there is ever opened or overwritten.
HANDLE CreateTemporary(const std::wstring& path, std::wstring* name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name = path + TemporaryMark + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(attempt);
        HANDLE file = CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Names ignore case here.
bool SameName(const wchar_t* a, const std::wstring& b, size_t length) {
    return length == b.size() && _wcsnicmp(a, b.c_str(), length) == 0;
}

// A temporary is stale when the process that made it is gone. A live process
// of another user that may not be opened keeps its file; a file bearing our
// own pid came from an earlier process that had the same number, as this
// process leaves none of its own behind.
bool OwnerIsGone(DWORD pid) {
    if (pid == GetCurrentProcessId()) return true;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// Removes the stale temporaries in folder that match pattern and whose base
// name `belongs`.
template <typename Belongs>
void RemoveStale(const std::wstring& folder, const std::wstring& pattern, Belongs belongs) {
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((folder + L"\\" + pattern).c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return;
    do {
        size_t baseLength = 0;
        const auto pid =
            static_cast<DWORD>(TemporaryOwner(entry.cFileName, TemporaryMark, &baseLength));
        if (pid > 0 && !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            belongs(entry.cFileName, baseLength) && OwnerIsGone(pid))
            DeleteFileW((folder + L"\\" + entry.cFileName).c_str());
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
}

void RemoveStaleTemporaries(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    const std::wstring base = slash == std::wstring::npos ? path : path.substr(slash + 1);
    RemoveStale(folder, base + TemporaryMark + L"*",
                [&](const wchar_t* name, size_t length) { return SameName(name, base, length); });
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

// The bytes reach the disk (FlushFileBuffers) before the rename, and the
// rename replaces the old file in one step, written through to the disk, so
// the old file is never deleted first.
bool Replace(const char* path, const void* bytes, size_t size) {
    const std::wstring target = WideFromUtf8(path ? path : "");
    if (target.empty()) return false;
    RemoveStaleTemporaries(target);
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
}  // namespace

// The user's own folder (%APPDATA%) keeps a file the user's alone, ownerOnly or not.
bool SystemReplaceFile(const char* path, const void* bytes, size_t size, bool /*ownerOnly*/) {
    return Replace(path, bytes, size);
}

void SystemRemoveStaleTemporaries(const char* folder, const char* suffix) {
    const std::wstring where = WideFromUtf8(folder ? folder : ""), end = WideFromUtf8(suffix);
    if (where.empty() || end.empty()) return;
    RemoveStale(where, L"*" + end + TemporaryMark + L"*", [&](const wchar_t* name, size_t length) {
        return length > end.size() && SameName(name + length - end.size(), end, end.size());
    });
}
