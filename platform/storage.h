#pragma once
// Files that must outlive the program: the best score. On a desktop they are
// written straight to the disk and both calls do nothing. In the browser the
// file system lives in the page's memory, kept in the browser's own storage
// (IndexedDB) between visits.

// Makes the persistent folder the current one and fills it with what an
// earlier visit left; returns when that is done, or after a short timeout.
// Where the browser has no storage, refuses it (private browsing, blocked
// storage) or never answers, the folder still works, for this visit only,
// without any message; what it cannot read is dropped.
void OpenPersistentFiles();
// Hands what was just written to the persistent store; returns at once and
// never waits on the store, then or at any later write.
void PersistFiles();
