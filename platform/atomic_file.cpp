/*
 * Passes replacements and the clean-up to the system's side, and keeps std::bad_alloc from
 * reaching the caller.
 */
#include "platform/atomic_file.h"

#include <new>

#include "platform/atomic_file_system.h"

bool ReplaceFileAtomically(const char* path, const void* bytes, size_t size) {
    try {
        return SystemReplaceFile(path, bytes, size, false);
    } catch (const std::bad_alloc&) {
        return false;  // nothing was created before the names were built
    }
}

bool ReplacePrivateFileAtomically(const char* path, const void* bytes, size_t size) {
    try {
        // The last argument asks for owner-only access; on Windows, failing to build that
        // descriptor returns false before any file is made.
        return SystemReplaceFile(path, bytes, size, true);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void RemoveStaleTemporariesIn(const char* folder, const char* suffix) {
    try {
        SystemRemoveStaleTemporaries(folder, suffix);
    } catch (const std::bad_alloc&) {
        // left for the next save
    }
}
