#pragma once
// Replacing a small file so that a crash, a full disk or a power cut leaves
// either the old contents or the new ones, never a torn or empty file.
#include <cstddef>

// Writes the bytes to a new temporary file beside path, flushes them to the
// disk, and renames the temporary over path. True when path now holds the
// bytes; false (with path untouched and no temporary left) otherwise; never
// throws. Temporaries of path that a process killed in the middle of its own
// replacement left behind are removed first.
//
// path is UTF-8. POSIX: fsync, then rename(2), then the folder is synced
// (atomic_file_posix.cpp). Windows: FlushFileBuffers, then MoveFileExW with
// replace-existing and write-through (atomic_file_windows.cpp). Neither ever
// deletes the old file before the new one has taken its place.
bool ReplaceFileAtomically(const char* path, const void* bytes, size_t size);
// The same for a file only its owner may read or write (a key): on POSIX
// mode 0600 from its creation, whatever the umask lets through; on Windows
// a protected DACL that lets the user alone in.
bool ReplacePrivateFileAtomically(const char* path, const void* bytes, size_t size);

// Removes the temporaries that killed replacements of any file in folder
// whose name ends with suffix left behind, by the same rule: only those of a
// process that is gone. For files written once under a new name each (the
// replays), whose own next replacement never comes.
void RemoveStaleTemporariesIn(const char* folder, const char* suffix);
