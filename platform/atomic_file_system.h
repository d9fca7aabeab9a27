#pragma once
// The system's side of replacing a file (platform/atomic_file.h): one file
// per system, chosen by the build (atomic_file_windows.cpp on Windows,
// atomic_file_posix.cpp everywhere else). Running out of memory is caught
// once, in atomic_file.cpp; the names of the temporaries are read here, the
// same way on every system.
#include <cstddef>

// ReplaceFileAtomically and RemoveStaleTemporariesIn as the system does them;
// either may throw std::bad_alloc while it builds names, before it has
// created anything.
bool SystemReplaceFile(const char* path, const void* bytes, size_t size, bool ownerOnly);
void SystemRemoveStaleTemporaries(const char* folder, const char* suffix);

// Temporaries are named <path>.tmp<pid>-<attempt>: the pid says whose they are.
// The pid in entry when it is such a name, with *baseLength set to the length
// of <path>'s last part; 0 otherwise. mark is ".tmp" in the entry's characters.
template <typename Char>
unsigned long TemporaryOwner(const Char* entry, const Char* mark, size_t* baseLength) {
    size_t markLength = 0;
    while (mark[markLength]) ++markLength;
    const Char* last = nullptr;  // the last ".tmp" in entry
    for (const Char* at = entry; *at; ++at) {
        size_t i = 0;
        while (i < markLength && at[i] == mark[i]) ++i;
        if (i == markLength) last = at;
    }
    if (!last) return 0;
    const Char* at = last + markLength;
    auto digits = [](const Char** p, unsigned long* value) {
        int count = 0;
        for (; **p >= Char('0') && **p <= Char('9'); ++*p, ++count)
            if (count < 9) *value = *value * 10 + static_cast<unsigned long>(**p - Char('0'));
        return count;
    };
    unsigned long pid = 0, attempt = 0;
    const int pidDigits = digits(&at, &pid);
    if (pidDigits == 0 || pidDigits > 9 || *at != Char('-')) return 0;
    ++at;
    if (digits(&at, &attempt) == 0 || *at != Char('\0')) return 0;
    *baseLength = static_cast<size_t>(last - entry);
    return pid;
}
