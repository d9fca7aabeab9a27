/*
 * Keeps the window inactive while a box is open and decides whether it becomes active again at the
 * close. OpenModalBox records whether the game was active, HandleModalMessage updates that record
 * from activation and size messages, and CloseModalBox acts on it, so one ModalBox has to go
 * through all three in that order.
 */
#include "app/modal_box.h"

#include "app/activation.h"
#include "app/finger_rows.h"
#include "app/options.h"
#include "app/window/message_queue.h"
#include "app/window/window_messages.h"
#include "graphics/display.h"

ModalBox OpenModalBox() {
    // Read before the dispatch below, which deactivates the window.
    ModalBox box{AppActive != 0};
    DispatchWindowMessage({MsgActivate, ActivateInactive, 0});
    return box;
}

bool HandleModalMessage(ModalBox* box, const WindowMessage& m, bool* redraw) {
    *redraw = false;
    switch (m.message) {
        case MsgKeyDown:
        case MsgSysKeyDown:
            // Full screen comes and goes with the box open.
            if (!IsFullScreenKey(m.message, m.wParam, m.lParam)) return false;
            DispatchWindowMessage(m);
            *redraw = true;
            return true;
        case MsgActivate:
            // Only recorded, not dispatched: the window must not wake up behind the box.
            box->focused = (m.wParam & 0xFFFF) != ActivateInactive;
            *redraw = true;
            return true;
        case MsgSize:
            if (m.wParam == SizeMinimized) box->focused = false;
            if (m.wParam == SizeRestored || m.wParam == SizeMaximized) box->focused = true;
            *redraw = true;
            return true;
        case MsgWake:
        case MsgImeNotify:
        case MsgResized:
            DispatchWindowMessage(m);
            *redraw = true;
            return true;
        case MsgPaint:
            *redraw = true;
            return true;
        case MsgPadButtonUp:  // a pad lets go even here, so no key stays held
        case MsgPadAdded:
        case MsgPadRemoved:
            DispatchWindowMessage(m);
            return true;
        case MsgClose:  // closing the window leaves the box open, as the About box
        case MsgMenuBarClick:
            return true;
        default:
            return false;
    }
}

void CloseModalBox(const ModalBox& box) {
    static const uint32_t nothing = 0xFF000000;
    PresentOverlay(&nothing, 0, 0, 1, 1);  // the last frame again, without the box
    ClearFingerRows();
    if (box.focused) DispatchWindowMessage({MsgActivate, ActivateActive, 0});
}

int MessageX(int32_t lParam) {
    return static_cast<int16_t>(lParam & 0xFFFF);
}

int MessageY(int32_t lParam) {
    // The cast to int16_t keeps points above the playfield negative: a high word of 0xFFEC gives
    // -20, the top of the menu bar.
    return static_cast<int16_t>(static_cast<uint32_t>(lParam) >> 16);
}
