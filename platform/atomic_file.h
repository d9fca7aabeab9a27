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
// On POSIX systems the rename is atomic. Elsewhere the fallback writes and
// flushes the temporary with the C library, and when the rename refuses an
// existing target it removes the target first, which leaves a short window
// in which only the temporary holds the data.
bool ReplaceFileAtomically(const char* path, const void* bytes, size_t size);
