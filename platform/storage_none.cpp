#include "platform/storage.h"

// Files go straight to the disk: nothing to open, nothing to hand on.
void OpenPersistentFiles() {}
void PersistFiles() {}
