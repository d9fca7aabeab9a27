#include <windows.h>

#include <sddl.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform/atomic_file_system.h"
#include "platform/wide_text_windows.h"

namespace {
constexpr const wchar_t* TemporaryMark = L".tmp";

// A security descriptor whose DACL lets this process's user alone in, and
// takes nothing from the folder's (protected): %APPDATA% is the user's
// already, but a copied or shared profile folder may let others read, and a
// key should not go with it.
struct OwnerOnly {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ~OwnerOnly() { LocalFree(descriptor); }
    bool Make() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<unsigned char> user(size ? size : 1);
        const bool known = GetTokenInformation(token, TokenUser, user.data(), size, &size);
        CloseHandle(token);
        LPWSTR sid = nullptr;
        if (!known ||
            !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid))
            return false;
        const std::wstring sddl = std::wstring(L"D:P(A;;FA;;;") + sid + L")";
        LocalFree(sid);
        return ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                    &descriptor, nullptr);
    }
};

// A fresh name beside path, created exclusively (CREATE_NEW), so nothing
// already there is ever opened or overwritten; with a security descriptor
// from its creation on, when one is given (the rename keeps it).
HANDLE CreateTemporary(const std::wstring& path, PSECURITY_DESCRIPTOR security,
                       std::wstring* name) {
    SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name = path + TemporaryMark + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(attempt);
        HANDLE file = CreateFileW(name->c_str(), GENERIC_WRITE, 0, security ? &attributes : nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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
bool Replace(const char* path, const void* bytes, size_t size, bool ownerOnly) {
    const std::wstring target = WideFromUtf8(path ? path : "");
    if (target.empty()) return false;
    OwnerOnly security;
    if (ownerOnly && !security.Make()) return false;
    RemoveStaleTemporaries(target);
    std::wstring temporary;
    HANDLE file = CreateTemporary(target, security.descriptor, &temporary);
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

bool SystemReplaceFile(const char* path, const void* bytes, size_t size, bool ownerOnly) {
    return Replace(path, bytes, size, ownerOnly);
}

void SystemRemoveStaleTemporaries(const char* folder, const char* suffix) {
    const std::wstring where = WideFromUtf8(folder ? folder : ""), end = WideFromUtf8(suffix);
    if (where.empty() || end.empty()) return;
    RemoveStale(where, L"*" + end + TemporaryMark + L"*", [&](const wchar_t* name, size_t length) {
        return length > end.size() && SameName(name + length - end.size(), end, end.size());
    });
}
