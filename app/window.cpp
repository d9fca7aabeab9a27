#include "app/window.h"

// Placeholder until the window lands.
WindowHandle CreateMainWindow(int) { return nullptr; }
void SetWindowCaption(WindowHandle, const char*) {}
void CentreWindow(WindowHandle) {}
void DestroyMainWindow(WindowHandle) {}
WindowHandle MainWindow() { return nullptr; }
bool PeekWindowMessage() { return false; }
bool GetWindowMessage(WindowMessage*) { return false; }
void DispatchWindowMessage(const WindowMessage&) {}
void PostQuitMessage(int) {}
void PostWakeMessage() {}
void BringWindowForward(WindowHandle) {}
void SetWindowIcon(WindowHandle, const unsigned char*, size_t) {}
void SetMessageSourceHooks(const MessageSourceHooks*) {}
