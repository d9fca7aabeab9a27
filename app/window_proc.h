#pragma once
// The main window's message handler; start-up registers it with the
// message queue (app/window/message_queue.h).
#include <cstdint>

#include "platform/window_handle.h"

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);
