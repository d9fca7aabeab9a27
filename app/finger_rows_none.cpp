#include "app/finger_rows.h"

// The desktop has a mouse for the boxes' own rows.
void BeginFingerRows(const char*) {}
void AddFingerRow(const char*) {}
void AddFingerButton(const char*, int, int, bool) {}
void EndFingerRows() {}
void ClearFingerRows() {}
