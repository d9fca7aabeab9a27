#include "app/activation.h"
#include "app/frame_loop.h"
#include "app/window/message_queue.h"
#include "graphics/display.h"

// Every wait, on the desktop and in the browser, handles window messages here.
int PumpMessages() {
    // While the window is inactive the whole game stands still in the blocking get.
    bool shownBeforeBlocking = false;
    while (PeekWindowMessage() || AppActive == 0) {
        // The frame composed for the coming slot is shown before the game stands
        // still, so what the window repaints while inactive is what it shows.
        if (AppActive == 0 && !shownBeforeBlocking && !PeekWindowMessage()) {
            RepaintFrame();
            shownBeforeBlocking = true;
        }
        WindowMessage message;
        if (!GetWindowMessage(&message)) return 0;
        DispatchWindowMessage(message);
    }
    return 1;
}
