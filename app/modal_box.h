#pragma once
// What the game's own modal boxes (the volume box, the Controls screen) do
// alike, as the About box does: the box takes the focus from the window while
// it is open, passes on what the window must still hear, and shows the last
// frame again without itself when it closes.
#include "app/window/window_messages.h"

struct ModalBox {
    bool focused;  // whether the window gets the focus back at the close
};
// Opening: the window is deactivated, as a dialog box takes the focus.
ModalBox OpenModalBox();
// The messages every box treats the same. True when the message is done
// with; *redraw says the box must be drawn again.
bool HandleModalMessage(ModalBox* box, const WindowMessage& m, bool* redraw);
void CloseModalBox(const ModalBox& box);

// The point of a mouse message, in playfield pixels.
int MessageX(int32_t lParam);
int MessageY(int32_t lParam);
