#include <windows.h>

#include <string>

#include "app/message_box.h"

// The system's own box: no owner, caption "error", one OK button. It shows
// even when no window of the game could be made.
void ShowErrorBox(const char* text) {
    const std::string narrow = text ? text : "";
    const std::wstring wide(narrow.begin(), narrow.end());  // the texts are ASCII
    MessageBoxW(nullptr, wide.c_str(), L"error", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
