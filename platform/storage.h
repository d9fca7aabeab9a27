#pragma once
// Files that must outlive the program: the best score. On a desktop they are
// written straight to the disk and both calls do nothing. In the browser the
// file system lives in the page's memory, kept in the browser's own storage
// (IndexedDB) between visits.

// Makes the persistent folder the current one and fills it with what an
// earlier visit left; returns when that is done. Where the browser refuses
// its storage (private browsing, blocked storage) the folder still works,
// for this visit only, without any message.
void OpenPersistentFiles();
// Hands what was just written to the persistent store; returns at once.
void PersistFiles();
